#include "actions/commands/cmdremoveprogram.h"

#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"

namespace CmdImpl {
namespace Program {

RemoveProgram::RemoveProgram(ZProgramItem *program)
{
    writeObjectArg(0, program);
    addObjectPrecondition(0, m_program);
}

RemoveProgram::RemoveProgram(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_program);
}

void RemoveProgram::redo()
{
    if (m_program)
        ZProgramManager::instance()->removeProgram(m_program);
}

} // namespace Program
} // namespace CmdImpl
