#include "actions/commands/cmdprogramsetduration.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramitem.h"

namespace CmdImpl {
namespace Program {

SetDuration::SetDuration(ZProgramItem *program, int duration) : m_program(program), m_duration(duration)
{
    writeFields(*this);
}

SetDuration::SetDuration(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetDuration::redo()
{
    if (!m_program)
        return;
    m_program->setDuration(qint64(m_duration));
    zmsg::post<ZMsg::ProgramDurationChanged>(nullptr, m_program.get(), false);
}

} // namespace Program
} // namespace CmdImpl
