#include "actions/commands/cmdswapprogram.h"

#include <utility>

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"

namespace CmdImpl {
namespace Program {

SwapProgram::SwapProgram(ZProgramItem *first, ZProgramItem *second)
{
    writeObjectArg(0, first);
    writeObjectArg(1, second);
    addObjectPrecondition(0, m_first);
    addObjectPrecondition(1, m_second);
}

SwapProgram::SwapProgram(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_first);
    addObjectPrecondition(1, m_second);
}

void SwapProgram::redo()
{
    if (!m_first || !m_second)
        return;
    ZProgramManager::instance()->swapPrograms(m_first, m_second);
    zmsg::post<ZMsg::ProgramsSwapped>(nullptr, std::make_pair(m_first, m_second), false);
}

} // namespace Program
} // namespace CmdImpl
