#include "actions/commands/cmdprogramsetduration.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramitem.h"

namespace CmdImpl {
namespace Program {

SetDuration::SetDuration(ZProgramItem *program, int duration) : m_duration(duration)
{
    writeObjectArg(0, program);
    writeArg(1, duration);
    addObjectPrecondition(0, m_program);
}

SetDuration::SetDuration(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_program);
    readArg(1, m_duration);
}

void SetDuration::redo()
{
    if (!m_program)
        return;
    m_program->setDuration(qint64(m_duration));
    zmsg::post<ZMsg::ProgramDurationChanged>(nullptr, m_program, false);
}

} // namespace Program
} // namespace CmdImpl
