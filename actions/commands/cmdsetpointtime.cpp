#include "actions/commands/cmdsetpointtime.h"

#include "model/show/zprogramitem.h"
#include "model/show/iprogramtimeline.h"

namespace CmdImpl {
namespace Program {

SetPointTime::SetPointTime(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetPointTime::redo()
{
    if (m_program)
        setProgramPointTime(m_program->timeLine(), m_pointTime);
}

} // namespace Program
} // namespace CmdImpl
