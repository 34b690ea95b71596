#include "cmdsetpointtime.h"

#include "zcommandfactory.h"
#include "zprogramitem.h"
#include "iprogramtimeline.h"

namespace CmdImpl {
namespace Program {

namespace {
const ZCMD::ZCommandRegistration<SetPointTime> setPointTimeRegistration(SetPointTime::TypeId);
}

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
