// Entering and leaving black screen on every host of the group together.

#include "model/stage/zstageitem.h"

#include <QDeadlineTimer>

#include "model/stage/zcommandargs.h"
#include "zconfiger.h"
#include "base/core/zeventwait.h"
#include "base/common/znetpointer.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"

namespace zstageblack {

enum CommandType { SetMute = 1, BlackScreenBegin = 3, BlackScreenEnd = 4, StagePlayControl = 1103 };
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
    ZCommandArgs(BlackScreenBegin).arg(0, black).run(false);
    point.wait(10000, 798);
    ZReadyWait::syncRequest(AllRelations, ProgramsLoadedEverywhere, {}, 10000);
    point.wait(15000, 802);
    if (config("BlackNoAudio"))
        ZCommandArgs(SetMute).arg(0, black ? true : config("RT_MuteQuitBlack")).run(true);
    point.wait(5000, 819);
    ZStageManager *stages = ZStageManager::instance();
    ZStageItem *real = stages ? stages->findStage(ZStageIds::OutputStage) : nullptr;
    if (!black && real && real->mainProgram()) {
        point.wait(5000, 835, correctionClock);
        ZCommandArgs(StagePlayControl)
            .list(0, {ZStageIds::OutputStage, ZStageIds::ZetaOutputStage})
            .arg(1, config("RT_PlayProgQuitBlack") ? 1 : 2)
            .arg(2, false)
            .run(false);
    }
    const qint64 switchTime = point.waitClock(5000, 846, correctionClock);
    ZCommandArgs end(BlackScreenEnd);
    end.arg(0, black).arg(1, switchTime);
    // The stored length stays; a quick way out hands its own down
    if (fadeMs >= 0)
        end.arg(2, fadeMs);
    end.run(true);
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
