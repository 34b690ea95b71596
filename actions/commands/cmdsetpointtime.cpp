#include "actions/commands/cmdsetpointtime.h"

#include "model/show/zprogramitem.h"
#include "model/show/iprogramtimeline.h"

namespace CmdImpl {
namespace Program {

SetPointTime::SetPointTime(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_program);
    readArg(1, m_pointTime);
}

void SetPointTime::redo()
{
    if (m_program)
        setProgramPointTime(m_program->timeLine(), m_pointTime);
}

} // namespace Program
} // namespace CmdImpl
