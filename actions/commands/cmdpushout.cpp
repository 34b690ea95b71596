#include "actions/commands/cmdpushout.h"

#include <QLoggingCategory>
#include <QPointer>

#include "model/stage/zcanvasitem.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"

namespace CmdImpl {
namespace Preplan {

namespace {
Q_LOGGING_CATEGORY(pushOutLog, "Zorvane")

// Ends the pre-plan switch and lets the pre-plan go.
void endSwitch(const QPointer<ZPrePlanMediaItem> &opened)
{
    ZPreplanInvoker::instance()->releaseSwitchLock(opened.data());
    zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false);
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, ZProgramManager::instance()->currentProgram(), true);
}
} // namespace

PushOut::PushOut(ZPrePlanMediaItem *preplan, bool play, qint64 time) : m_preplan(preplan), m_play(play), m_time(time)
{
    // Built here, the pre-plan must still be there (its target's precondition); a received pack
    // ends the switch without it
    writeFields(*this);
}

PushOut::PushOut(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PushOut::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZPrePlanMediaItem *preplan = m_preplan;
    if (!preplan || !registry->isAlive(preplan)) {
        endSwitch(nullptr);
        return;
    }
    const QPointer<ZPrePlanMediaItem> opened(preplan);
    const QList<ZProgramItem *> programs = preplan->programs(false);
    ZStageItem *stage = programs.isEmpty() ? nullptr : programs.first()->renderStage();
    if (!stage) {
        // Nothing opened: there is no stage to cut
        endSwitch(opened);
        return;
    }
    qCDebug(pushOutLog, "PreplanCut  CorrectClock = %lld", static_cast<long long>(ZShowEngine::correctClock(2)));
    qCDebug(pushOutLog, "PreplanCut  play = %d   time = %lld", int(m_play), static_cast<long long>(m_time));
    int cutIn = 0;
    int cutOut = 0;
    if (ZProjectManager::instance()->projectState() == ZProjectManager::Opened && isRealStageObject(stage)) {
        cutIn = preplan->inDuration();
        cutOut = cutIn;
        for (ZCanvasItem *canvas : stage->canvasList(false)) {
            ZProgramItem *program = canvas->program();
            // A leaving program not opened from a pre-plan keeps the cut-in duration
            if (program && program->switchFlag() == 2 && program->fromPreplan())
                cutOut = program->fromPreplan()->outDuration();
        }
    }
    ZStageItem::switchPrograms(stage, cutIn, cutOut, m_time, m_play, [opened] { endSwitch(opened); });
}

} // namespace Preplan
} // namespace CmdImpl
