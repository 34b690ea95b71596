#include "cmdremoveprogram.h"

#include "zcommandfactory.h"
#include "zprogramitem.h"
#include "zprogrammanager.h"

namespace CmdImpl {
namespace Program {

namespace {
const ZCMD::ZCommandRegistration<RemoveProgram> removeProgramRegistration(RemoveProgram::TypeId);
}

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
