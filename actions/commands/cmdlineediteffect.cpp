#include "actions/commands/cmdlineediteffect.h"

#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

void LineEditEffect::apply(ZProgramFileItemBase *file)
{
    file->lineEditEffect(m_type, m_flag);
}

} // namespace ProgramFile
} // namespace CmdImpl
