#pragma once

#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include "base/core/zglobal.h"

namespace CmdImpl {
namespace GlobalCtrl {
class PlayPause;
}
} // namespace CmdImpl

// The play/pause command for one target (a stage GUID): play 1, pause 0; not run.
ZV_EXPORT QSharedPointer<CmdImpl::GlobalCtrl::PlayPause> makePlayPauseCommand(const QString &target, int play,
                                                                               qint64 clock);
// The same command, run; its result.
ZV_EXPORT QVariant runPlayPause(const QString &target, int play, qint64 clock);
// Removes the media node of the GUID from the library through its command; the result.
ZV_EXPORT QVariant runMediaRemove(const QString &mediaGuid);
