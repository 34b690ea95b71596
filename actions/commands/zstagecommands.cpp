#include "actions/commands/zstagecommands.h"

#include "actions/commands/cmdglobalplaypause.h"
#include "actions/media/cmdmediaremove.h"
#include "base/core/zcommandmanager.h"

QSharedPointer<CmdImpl::GlobalCtrl::PlayPause> makePlayPauseCommand(const QString &target, int play, qint64 clock)
{
    return QSharedPointer<CmdImpl::GlobalCtrl::PlayPause>::create(target, play == 1, clock);
}

QVariant runPlayPause(const QString &target, int play, qint64 clock)
{
    return ZCMD::executeCommand(makePlayPauseCommand(target, play, clock));
}

QVariant runMediaRemove(const QString &mediaGuid)
{
    return ZCMD::executeCommand(QSharedPointer<CmdImpl::Media::Remove>::create(mediaGuid));
}
