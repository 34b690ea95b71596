#include "drivers/timeline/ztimelinecanvas.h"

#include "actions/commands/cmdremoveprogram.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstageitem.h"
#include "drivers/timeline/ztimelineprogram.h"

ZTimeLineCanvas::ZTimeLineCanvas(ZStageItem *stage, QObject *parent) : QObject(parent), m_stage(stage)
{
    for (int id : {ZMsg::ProgramOpened, ZMsg::ProgramClosed, ZMsg::StageProgramChanged,
                   ZMsg::ProgramsSwapped})
        ZMsgEngine::instance()->subscribe(this, id);
}

ZTimeLineCanvas::~ZTimeLineCanvas()
{
    ZMsgEngine::instance()->removeReceiver(this);
    const auto programs = m_programs;
    m_programs.clear();
    qDeleteAll(programs);
}

void ZTimeLineCanvas::addProgramDone(ZProgramItem *program)
{
    if (!program || m_programs.contains(program))
        return;
    if (program->isMain()) {
        if (m_mainProgram)
            removeProgramDone(m_mainProgram);
        m_mainProgram = program;
    }
    auto *mirror = new ZTimeLineProgram(this, program);
    m_programs.insert(program, mirror);
    emit programAdded(mirror);
    if (ZProgramManager::instance()->currentProgram() == program) {
        m_currentProgram = mirror;
        emit programActivated(mirror, true);
    }
    updateCloseButton();
}

void ZTimeLineCanvas::removeProgramDone(ZProgramItem *program)
{
    ZTimeLineProgram *mirror = m_programs.value(program);
    if (!mirror)
        return;
    if (m_currentProgram == mirror)
        m_currentProgram = nullptr;
    if (m_mainProgram == program)
        m_mainProgram = nullptr;
    emit programRemoved(mirror);
    m_programs.remove(program);
    delete mirror;
    updateCloseButton();
}

void ZTimeLineCanvas::removeOtherPrograms(ZTimeLineProgram *keep)
{
    const auto programs = m_programs;
    for (ZTimeLineProgram *mirror : programs) {
        if (mirror != keep && m_programs.values().contains(mirror))
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::RemoveProgram(mirror->program())));
    }
}

void ZTimeLineCanvas::updateCloseButton()
{
    if (ZTimeLineProgram *main = m_programs.value(m_mainProgram))
        emit closeButtonShown(main, m_programs.size() > 1);
}

void ZTimeLineCanvas::customEvent(QEvent *event)
{
    const int id = int(event->type());
    switch (id) {
    case ZMsg::ProgramOpened:
    case ZMsg::ProgramClosed: {
        ZProgramItem *program = id == ZMsg::ProgramOpened ? zmsg::read<ZMsg::ProgramOpened>(event)
                                                          : zmsg::read<ZMsg::ProgramClosed>(event);
        if (!program || program->dataType() != 1)
            return;
        // A closed program has left its stage already: its mirror names the canvas
        if (id == ZMsg::ProgramOpened && program->renderStage() == m_stage)
            addProgramDone(program);
        else if (id == ZMsg::ProgramClosed && (program->renderStage() == m_stage || m_programs.contains(program)))
            removeProgramDone(program);
        break;
    }
    case ZMsg::StageProgramChanged: {
        ZStageItem *stage = zmsg::read<ZMsg::StageProgramChanged>(event);
        ZProgramItem *main = stage ? stage->mainProgram() : nullptr;
        if (!main || main->dataType() != 1)
            return;
        ZTimeLineProgram *found = m_programs.value(main);
        if (found != m_currentProgram) {
            if (m_currentProgram)
                emit programActivated(m_currentProgram, false);
            m_currentProgram = found;
            if (found)
                emit programActivated(found, true);
        }
        break;
    }
    case ZMsg::ProgramsSwapped: {
        const auto pair = zmsg::read<ZMsg::ProgramsSwapped>(event);
        if (!pair || !pair->first || pair->first->renderStage() != m_stage)
            return;
        ZTimeLineProgram *a = m_programs.value(pair->first);
        ZTimeLineProgram *b = m_programs.value(pair->second);
        if (a && b)
            emit programsSwapped(a, b);
        break;
    }
    default:
        break;
    }
}
