// Registers the factories of the media commands by type id; called from the area's init.
#include "actions/media/zactionsmediainit.h"

#include "actions/media/cmdaddtimer.h"
#include "model/media/zmediakindinfo.h"

void initActionsMedia()
{
    registerActionsMedia();
    // The timers' entrances make their items through the one timer command
    for (const bool countDown : {true, false}) {
        ZMediaKinds::setAddCommand(countDown ? MT_CountDown : MT_CountUp,
                                   [countDown](const QString &guid, ZMediaGroup *group) -> ZCMD::ZCommandBase * {
                                       return new CmdImpl::Media::AddTimer(guid, group, countDown);
                                   });
    }
}
