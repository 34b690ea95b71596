#include "ishowcommands.h"

#include <memory>

#include "zinstalledhook.h"

IShowCommands::~IShowCommands() = default;

ZCMD::ZCommandPtr IShowCommands::fileSeek(const QString &, qint64)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::filePlayPause(const QString &, bool, qint64)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileRemove(const QString &)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileSetRenderLevel(const QString &, int)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileClone(const QString &, const QString &, const QString &, const PointRect &)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileReplaceBegin(const QString &, const QString &, ZProgramLayerItem *, ZMediaItemBase *, const QString &, const PointRect &, bool, IZorvaneMedia *, bool, bool)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileReplaceEnd(const QString &, ZProgramFileItemBase *, qint64)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileBatchReplaceBegin(const QList<st_FileReplaceMapStru> &, ZMediaItemBase *, bool, bool, bool, bool)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileBatchReplaceEnd(const QStringList &, const QStringList &, qint64, bool)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileBatchReplaceNewCore(const QStringList &)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileAddEffect(const QString &, const ZDataPack &)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileRemoveEffect(const QString &, int)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileEnableEffect(const QString &, int, bool)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileLineEditEffect(const QString &, int, bool)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileModifyEffect(const QString &, const QVariant &, const ZDataPack &)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::fileModifyEffectOwnPack(const QString &, const QVariant &, ZDataPack &&)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::programSeek(const QString &, qint64, qint64)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::programGroupSeek(bool, qint64)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::programPlayPauseEx(const QString &, bool, bool, const QList<ZProgramFileItemBase *> &, qint64)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::programSetDuration(ZProgramItem *, int)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::programClear(const QStringList &, bool)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::globalPlayPause(const QString &, bool, qint64)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::stageClear(const QString &, bool)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::openPreplan(const QString &, const QString &, const QMap<QString, QString> &, const QString &,
                                             int)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::preeditOutputBegin(const QStringList &)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::preeditOutputEnd(qint64, int, int)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::layerChange(ZProgramLayerItem *, const st_ProgramLayerInfoStru &)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::controlRemove(ZControlItem *)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::controlChange(ZControlItem *)
{
    return {};
}

ZCMD::ZCommandPtr IShowCommands::officeChangePage(ZMediaItemBase *, int)
{
    return {};
}

void IShowCommands::openEndActionPreplan(bool, const QString &, bool) {}

namespace {
using ShowCommandsHook = ZInstalledHook<std::unique_ptr<IShowCommands>>;
} // namespace

IShowCommands *showCommands()
{
    return ShowCommandsHook::object();
}

void installShowCommands(IShowCommands *commands)
{
    ShowCommandsHook::install(std::unique_ptr<IShowCommands>(commands));
}
