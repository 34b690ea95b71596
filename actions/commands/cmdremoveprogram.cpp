#include "actions/commands/cmdremoveprogram.h"

#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"

namespace CmdImpl {
namespace Program {

RemoveProgram::RemoveProgram(ZProgramItem *program) : m_program(program)
{
    writeFields(*this);
}

RemoveProgram::RemoveProgram(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void RemoveProgram::redo()
{
    if (m_program)
        ZProgramManager::instance()->removeProgram(m_program);
}

} // namespace Program
} // namespace CmdImpl
