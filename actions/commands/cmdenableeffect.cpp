#include "actions/commands/cmdenableeffect.h"

#include "base/core/zcommandfactory.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
const ZCMD::ZCommandRegistration<EnableEffect> registrationEnableEffect(EnableEffect::TypeId);
}

void EnableEffect::apply(ZProgramFileItemBase *file)
{
    file->switchEffect(m_type, m_flag);
}

} // namespace ProgramFile
} // namespace CmdImpl
