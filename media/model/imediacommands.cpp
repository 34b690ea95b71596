#include "imediacommands.h"

#include <memory>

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
std::unique_ptr<IMediaCommands> &installed()
{
    static std::unique_ptr<IMediaCommands> commands;
    return commands;
}
} // namespace

IMediaCommands *mediaCommands()
{
    static IMediaCommands none;
    IMediaCommands *commands = installed().get();
    return commands ? commands : &none;
}

void installMediaCommands(IMediaCommands *commands)
{
    installed().reset(commands);
}
