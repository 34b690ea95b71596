// Registers the factories of the media commands by type id; called from the area's init.
#include "actions/media/zactionsmediainit.h"

#include "base/core/zcommandfactory.h"
#include "actions/media/cmdaddndi.h"
#include "actions/media/cmdaddspout.h"
#include "actions/media/cmdaddtimer.h"
#include "actions/media/cmdcancelimageoptimize.h"
#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediadeletegroup.h"
#include "actions/media/cmdmediamovenodes.h"
#include "actions/media/cmdmediaremove.h"
#include "actions/media/cmdmediarename.h"
#include "actions/media/cmdmediarenamegroup.h"
#include "actions/media/cmdmediareplacemedia.h"
#include "actions/media/cmdmediasetalwaysopen.h"
#include "actions/media/cmdmediasetting.h"
#include "actions/media/cmdmediaviscidity.h"
#include "actions/media/cmdoptimizeallimage.h"
#include "actions/media/cmdoptimizeoneimage.h"
#include "actions/media/cmdsetimageautooptimize.h"
#include "actions/media/cmdtimersetting.h"
#include "model/media/zmediakindinfo.h"

void initActionsMedia()
{
    ZCMD::registerCommandClass<CmdImpl::Media::AddNDI>(CmdImpl::Media::AddNDI::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddSpout>(CmdImpl::Media::AddSpout::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddTimer>(CmdImpl::Media::AddTimer::TypeId);
    // The timers' entrances make their items through the one timer command
    for (const bool countDown : {true, false}) {
        ZMediaKinds::setAddCommand(countDown ? MT_CountDown : MT_CountUp,
                                   [countDown](const QString &guid, ZMediaGroup *group) -> ZCMD::ZCommandBase * {
                                       return new CmdImpl::Media::AddTimer(guid, group, countDown);
                                   });
    }
    ZCMD::registerCommandClass<CmdImpl::Media::CancelImageOptimize>(CmdImpl::Media::CancelImageOptimize::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddFile>(CmdImpl::Media::AddFile::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddGroup>(CmdImpl::Media::AddGroup::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::DeleteGroup>(CmdImpl::Media::DeleteGroup::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::MoveMediaNodes>(CmdImpl::Media::MoveMediaNodes::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::Remove>(CmdImpl::Media::Remove::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::Rename>(CmdImpl::Media::Rename::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::RenameGroup>(CmdImpl::Media::RenameGroup::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::ReplaceMedia>(CmdImpl::Media::ReplaceMedia::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::SetAlwaysOpen>(CmdImpl::Media::SetAlwaysOpen::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::MediaSetting>(CmdImpl::Media::MediaSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::Viscidity>(CmdImpl::Media::Viscidity::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::OptimizeAllImage>(CmdImpl::Media::OptimizeAllImage::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::OptimizeOneImage>(CmdImpl::Media::OptimizeOneImage::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::SetImageAutoOptimize>(CmdImpl::Media::SetImageAutoOptimize::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::TimerSetting>(CmdImpl::Media::TimerSetting::TypeId);
}
