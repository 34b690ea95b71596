// The tile's sub-program: pushed over what the working stage shows and pulled off it again.

#include <QPointer>
#include <memory>

#include "actions/commands/cmdremoveprogram.h"
#include "engine/core/izorvaneprogram.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zmediaplayarea.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "actions/commands/zpreplanopen.h"
#include "model/show/zprogramitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "actions/user/zusercallerimpl.h"

namespace tilesubprogram {
constexpr int SubProgramData = 2;
// Invoke type of an opening that goes over the stage's program instead of replacing it
constexpr int InsertInvoke = 1;
} // namespace tilesubprogram

ZPrePlanMediaItem *ZMediaPlayerWidget::subProgram() const
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(mediaNode());
    return preplan && preplan->dataType() == tilesubprogram::SubProgramData ? preplan : nullptr;
}

QList<ZProgramItem *> ZMediaPlayerWidget::subProgramsOnStage() const
{
    QList<ZProgramItem *> found;
    ZPrePlanMediaItem *preplan = subProgram();
    ZStageItem *stage = preplan ? zprogramlib::workingStage() : nullptr;
    if (!stage)
        return found;
    for (ZProgramItem *program : preplan->programs(true)) {
        if (program && program->renderStage() == stage)
            found.append(program);
    }
    return found;
}

void ZMediaPlayerWidget::onBtnClicked_PushSubProgram()
{
    emit itemMousePresseSignal();
    QPointer<ZPrePlanMediaItem> preplan(subProgram());
    ZStageItem *stage = zprogramlib::workingStage();
    if (!preplan || !stage) {
        syncSubProgramButton();
        return;
    }
    // Decided before opening: the sub-program follows the program the operator is playing
    ZProgramItem *current = ZProgramManager::instance()->currentProgram();
    const bool follow = current && current->isProgramPlaying() &&
                        ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    const QList<ZProgramItem *> shown = subProgramsOnStage();
    if (!shown.isEmpty()) {
        finishSubProgramPush(shown, follow);
        return;
    }
    // The opening runs from the user layer's pre-plan queue; the push ends with its task
    auto ended = std::make_shared<QMetaObject::Connection>();
    *ended = connect(ZUserCallerImpl::instance(), &ZUserCallerImpl::preplanTaskEnded, this, [this, ended, preplan, follow] {
        disconnect(*ended);
        if (preplan)
            finishSubProgramPush(subProgramsOnStage(), follow);
    });
    openPrePlanOnStage(preplan, stage, tilesubprogram::InsertInvoke, false);
}

void ZMediaPlayerWidget::finishSubProgramPush(const QList<ZProgramItem *> &programs, bool follow)
{
    ZPrePlanMediaItem *preplan = subProgram();
    if (!preplan) {
        syncSubProgramButton();
        return;
    }
    for (ZProgramItem *program : programs) {
        program->setProgramUsing(true);
        if (IZorvaneProgram *core = program->coreObj())
            core->SetEnable(1);
        program->updateFileSetting();
        if (follow)
            program->play(ZShowEngine::correctClock(0));
    }
    if (!programs.isEmpty())
        preplan->setPushedColour(true);
    preplan->updateUsingState();
    syncSubProgramButton();
    playArea()->update();
}

void ZMediaPlayerWidget::onBtnClicked_PullSubProgram()
{
    emit itemMousePresseSignal();
    QPointer<ZPrePlanMediaItem> preplan(subProgram());
    if (!preplan) {
        syncSubProgramButton();
        return;
    }
    QList<QPointer<ZProgramItem>> programs;
    for (ZProgramItem *program : subProgramsOnStage())
        programs.append(program);
    for (const QPointer<ZProgramItem> &program : programs) {
        if (!program)
            continue;
        program->setProgramUsing(false);
        // Off at once, then off the stage as the program list's stop takes it
        if (IZorvaneProgram *core = program->coreObj())
            core->SetEnable(0);
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::RemoveProgram(program)));
    }
    if (!preplan)
        return;
    preplan->setPushedColour(false);
    preplan->updateUsingState();
    syncSubProgramButton();
    playArea()->update();
}

void ZMediaPlayerWidget::syncSubProgramButton()
{
    // Hidden for every other item; no lookups on a relayout of their tiles
    if (!subProgram())
        return;
    auto *button = qobject_cast<ZUILIB::ZToolButton *>(part(QStringLiteral("btnProgPush")));
    if (!button)
        return;
    bool pushed = false;
    for (ZProgramItem *program : subProgramsOnStage())
        pushed = pushed || program->isProgramUsing();
    button->setChecked(pushed);
    button->setToolTip(pushed ? tr("停用") : tr("调用"));
}
