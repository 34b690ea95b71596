#include "actions/commands/cmdaddorder.h"

#include "model/project/timecode/ztimecodemanager.h"

namespace CmdImpl {
namespace TimeCodeCommand {

void AddOrder::redo()
{
    ZTimeCodeManager::instance()->addTimeCodePreplansOrder(m_order);
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
