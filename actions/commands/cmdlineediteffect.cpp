#include "actions/commands/cmdlineediteffect.h"

#include "base/core/zcommandfactory.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
const ZCMD::ZCommandRegistration<LineEditEffect> registrationLineEditEffect(LineEditEffect::TypeId);
}

void LineEditEffect::apply(ZProgramFileItemBase *file)
{
    file->lineEditEffect(m_type, m_flag);
}

} // namespace ProgramFile
} // namespace CmdImpl
