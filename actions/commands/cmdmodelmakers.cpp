// Hands the stages, the monitor set and the pre-plan cacher the commands they run themselves,
// each built through its own constructor.

#include "actions/commands/cmdaddmonitor.h"
#include "actions/commands/cmdaddscreen.h"
#include "actions/commands/cmdblackscreenbegin.h"
#include "actions/commands/cmdblackscreenend.h"
#include "actions/commands/cmdcachepreplan.h"
#include "actions/commands/cmdmonitormodify.h"
#include "actions/commands/cmdmonitorremove.h"
#include "actions/commands/cmdsetmute.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "actions/commands/cmdupdatescreenlayer.h"
#include "actions/commands/zactionscommandsinit.h"
#include "model/project/preplan/zpreplancacher.h"
#include "base/core/zcommandfactory.h"
#include "model/stage/zstagecommands.h"

namespace {

// The command as every host that receives it runs it: rebuilt from the pack its constructor wrote
ZCMD::ZCommandPtr rebuilt(ZCMD::ZCommandBase *built)
{
    const ZCMD::ZCommandPtr command(built);
    const ZCMD::ZCommandPtr again = ZCMD::createCommand(command->type(), command->pack().clone());
    return again ? again : command;
}

} // namespace

void installModelCommandMakers()
{
    using namespace CmdImpl;
    ZStageCommands::Makers makers;
    makers.blackScreenBegin = [](bool black) { return rebuilt(new GlobalCtrl::BlackScreenBegin(black)); };
    makers.setMute = [](bool mute) { return rebuilt(new GlobalCtrl::SetMute(mute)); };
    makers.stagePlayControl = [](const QStringList &stages, int mode, bool replacePreeditCores) {
        return rebuilt(new UserCommand::StagePlayControl(stages, mode, replacePreeditCores));
    };
    makers.blackScreenEnd = [](bool black, qint64 clock, qint64 fadeMs) {
        return rebuilt(new GlobalCtrl::BlackScreenEnd(black, clock, fadeMs));
    };
    makers.addMonitor = [](const QString &guid, const st_MonitorInfoStru &record, bool createScreens) {
        return rebuilt(new Monitor::AddMonitor(guid, record, createScreens));
    };
    makers.addScreen = [](const QString &guid, const st_MonitorInfoStru &record) {
        return rebuilt(new Monitor::AddScreen(guid, record));
    };
    makers.modifyMonitor = [](const QString &guid, const st_MonitorInfoStru &record) {
        return rebuilt(new Monitor::Modify(guid, record));
    };
    makers.removeMonitor = [](const QString &guid) { return rebuilt(new Monitor::Remove(guid)); };
    makers.updateScreenLayer = [](const QStringList &screenGuids) {
        return rebuilt(new Monitor::UpdateScreenLayer(screenGuids));
    };
    ZStageCommands::installMakers(makers);
    // Not manual, nothing passed on
    ZPrePlanCacher::installCacheCommandMaker([](ZPrePlanMediaItem *preplan) {
        return ZCMD::ZCommandPtr(new Preplan::CachePrePlan(preplan, false, false));
    });
}
