#include "actions/commands/cmdswapprogram.h"

#include <utility>

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"

namespace CmdImpl {
namespace Program {

SwapProgram::SwapProgram(ZProgramItem *first, ZProgramItem *second) : m_first(first), m_second(second)
{
    writeFields(*this);
}

SwapProgram::SwapProgram(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SwapProgram::redo()
{
    if (!m_first || !m_second)
        return;
    ZProgramManager::instance()->swapPrograms(m_first, m_second);
    zmsg::post<ZMsg::ProgramsSwapped>(nullptr, std::make_pair(m_first.get(), m_second.get()), false);
}

} // namespace Program
} // namespace CmdImpl
