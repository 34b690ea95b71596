// Entering and leaving black screen on every host of the group together.

#include "model/stage/zstageitem.h"

#include <QDeadlineTimer>

#include "model/stage/zstagecommands.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zeventwait.h"
#include "base/common/znetpointer.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"

namespace zstageblack {

// Requests to the related hosts whose answers only hold the procedure.
constexpr int ProgramsLoadedEverywhere = 10010;
constexpr int AllRelations = 0xFF;
// The longest wait for the end of black after a quick way out.
constexpr int BlackEndWaitMs = 60000;

ZStageItem::WaitClock &waitClock()
{
    static ZStageItem::WaitClock clock;
    return clock;
}

qint64 waitNow()
{
    return waitClock() ? waitClock()() : QDeadlineTimer::current().deadline();
}

bool config(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

bool canSwitchNow()
{
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    return !detector || detector->canSwitch();
}

qint64 correctionClock()
{
    return ZShowEngine::correctClock(2);
}

} // namespace zstageblack

void ZStageItem::wrapBlack(bool black, qint64 fadeMs)
{
    using namespace zstageblack;
    if (black == config("RT_BlackOutput") || !canSwitchNow())
        return;
    ZNetPointer point(QString::fromLatin1(ZSyncKey::WrapBlack));
    point.wait(5000, 795);
    const ZStageCommands::Makers make = ZStageCommands::makers();
    ZStageCommands::run(make.blackScreenBegin ? make.blackScreenBegin(black) : nullptr, false, "BlackScreenBegin");
    point.wait(10000, 798);
    ZReadyWait::syncRequest(AllRelations, ProgramsLoadedEverywhere, {}, 10000);
    point.wait(15000, 802);
    if (config("BlackNoAudio"))
        ZStageCommands::run(make.setMute ? make.setMute(black ? true : config("RT_MuteQuitBlack")) : nullptr, true,
                            "SetMute");
    point.wait(5000, 819);
    ZStageManager *stages = ZStageManager::instance();
    ZStageItem *real = stages ? stages->findStage(ZStageIds::OutputStage) : nullptr;
    if (!black && real && real->mainProgram()) {
        point.wait(5000, 835, correctionClock);
        // Play (1) or pause (2) as the programs did before black
        const QStringList sides{ZStageIds::OutputStage, ZStageIds::ZetaOutputStage};
        const int mode = config("RT_PlayProgQuitBlack") ? 1 : 2;
        ZStageCommands::run(make.stagePlayControl ? make.stagePlayControl(sides, mode, false) : nullptr, false,
                            "StagePlayControl");
    }
    const qint64 switchTime = point.waitClock(5000, 846, correctionClock);
    // The stored length stays (negative); a quick way out hands its own down
    ZStageCommands::run(make.blackScreenEnd ? make.blackScreenEnd(black, switchTime, fadeMs) : nullptr, true,
                        "BlackScreenEnd");
}

void ZStageItem::quickQuitBlack(int fadeMs)
{
    using namespace zstageblack;
    if (!config("RT_BlackOutput") || !canSwitchNow())
        return;
    ZNetPointer point(QString::fromLatin1(ZSyncKey::QuickQuitBlack));
    point.wait(5000, 864);
    wrapBlack(false, qMax(0, fadeMs));
    point.wait(5000, 866);
    ZReadyWait::syncRequest(AllRelations, ZReadyWait::SwitchAllowed, {}, 5000);
    point.wait(10000, 872);
    const qint64 deadline = waitNow() + BlackEndWaitMs;
    while (config("RT_BlackOutput")) {
        if (waitNow() >= deadline) {
            qWarning("Black screen did not end within %d ms", BlackEndWaitMs);
            return;
        }
        zWaitForEvents(50);
    }
}

void ZStageItem::setBlackWaitClock(const WaitClock &clock)
{
    zstageblack::waitClock() = clock;
}
