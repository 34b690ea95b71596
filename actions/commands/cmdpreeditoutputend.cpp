#include "actions/commands/cmdpreeditoutputend.h"

#include "model/stage/zcanvasitem.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace CmdImpl {
namespace Canvas {

PreeditOutputEnd::PreeditOutputEnd(qint64 time) : m_time(time)
{
    writeFields(*this);
}

PreeditOutputEnd::PreeditOutputEnd(qint64 time, int fadeMs, int mode)
    : m_time(time), m_fadeMs(qMax(0, fadeMs)), m_mode(mode == Cut || mode == Fade ? mode : PreplanDurations)
{
    writeFields(*this);
}

PreeditOutputEnd::PreeditOutputEnd(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    // Packs of hosts that send no mode keep the pre-plans' durations
    readFields(*this);
    m_fadeMs = qMax(0, m_fadeMs);
    if (m_mode != Cut && m_mode != Fade)
        m_mode = PreplanDurations;
}

void PreeditOutputEnd::redo()
{
    ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
    if (!stage)
        return;
    int cutIn = m_mode == Fade ? m_fadeMs : 0;
    int cutOut = cutIn;
    for (ZCanvasItem *canvas : m_mode == PreplanDurations ? stage->canvasList(false) : QList<ZCanvasItem *>()) {
        ZProgramItem *program = canvas->program();
        // A program not opened from a pre-plan has no durations to give
        ZPrePlanMediaItem *preplan = program ? program->fromPreplan() : nullptr;
        if (!preplan)
            continue;
        if (program->switchFlag() == 1)
            cutIn = preplan->inDuration();
        else if (program->switchFlag() == 2)
            cutOut = preplan->outDuration();
    }
    // The Zeta output has no cut of its own: its leaving programs go at once
    if (ZStageItem *zeta = ZStageManager::instance()->findStage(ZStageIds::ZetaOutputStage)) {
        for (ZProgramItem *program : zeta->programList()) {
            if (program->switchFlag() == 2)
                ZProgramManager::instance()->removeProgram(program);
            else if (program->switchFlag() == 1)
                program->setSwitchFlag(0);
        }
    }
    ZStageItem::switchPrograms(stage, cutIn, cutOut, m_time, true, [] {
        zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
        ZStageItem *current = ZStageManager::instance()->currentStage();
        if (current && isRealStageObject(current))
            zmsg::post<ZMsg::CanvasUpdated>(nullptr, static_cast<QObject *>(current->mainProgram()), true);
    });
}

} // namespace Canvas
} // namespace CmdImpl
