#include "imediacommands.h"

#include <memory>

#include "zinstalledhook.h"

IMediaCommands::~IMediaCommands() = default;

ZCMD::ZCommandPtr IMediaCommands::addFiles(const QString &, const QStringList &, const QStringList &, int)
{
    return {};
}

ZCMD::ZCommandPtr IMediaCommands::addPictureSequence(const QString &, const QString &, int, ZMediaGroup *)
{
    return {};
}

ZCMD::ZCommandPtr IMediaCommands::addGroup(const QString &, const QString &, int, const QString &, int, bool, bool)
{
    return {};
}

ZCMD::ZCommandPtr IMediaCommands::addPrePlanGroup(const QString &, const QString &, ZMediaGroup *)
{
    return {};
}

ZCMD::ZCommandPtr IMediaCommands::setAlwaysOpen(const QString &, bool)
{
    return {};
}

ZCMD::ZCommandPtr IMediaCommands::rename(const QString &, const QString &)
{
    return {};
}

ZCMD::ZCommandPtr IMediaCommands::optimizeImage(const QString &, int, int, int, char)
{
    return {};
}

ZCMD::ZCommandPtr IMediaCommands::addReplacement(const QString &, const QString &, ZMediaItemBase *, ZMediaGroup *)
{
    return {};
}

void IMediaCommands::replaceInUsers(ZMediaItemBase *, ZMediaItemBase *, const QMap<QString, QString> &) {}

namespace {
using MediaCommandsHook = ZInstalledHook<std::unique_ptr<IMediaCommands>>;
} // namespace

IMediaCommands *mediaCommands()
{
    return MediaCommandsHook::object();
}

void installMediaCommands(IMediaCommands *commands)
{
    MediaCommandsHook::install(std::unique_ptr<IMediaCommands>(commands));
}
