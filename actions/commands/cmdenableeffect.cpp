#include "actions/commands/cmdenableeffect.h"

#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

void EnableEffect::apply(ZProgramFileItemBase *file)
{
    file->switchEffect(m_type, m_flag);
}

} // namespace ProgramFile
} // namespace CmdImpl
