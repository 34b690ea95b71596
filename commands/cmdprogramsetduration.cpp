#include "cmdprogramsetduration.h"

#include "zprogramitem.h"

namespace CmdImpl {
namespace Program {

SetDuration::SetDuration(ZProgramItem *program, qint64 duration)
    : ZCMD::ZCommandAction(), m_program(program), m_duration(duration)
{
}

bool SetDuration::canExecute()
{
    return !m_program.isNull() && m_duration > 0;
}

void SetDuration::redo()
{
    if (!m_program)
        return setResult(false);
    m_previous = m_program->duration();
    m_program->setDuration(m_duration);
    return setResult(true);
}

void SetDuration::undo()
{
    if (m_program && m_previous > 0)
        m_program->setDuration(m_previous);
}

} // namespace Program
} // namespace CmdImpl
