#include "actions/commands/cmdaddorder.h"

#include "base/core/zcommandfactory.h"
#include "model/project/timecode/ztimecodemanager.h"

namespace CmdImpl {
namespace TimeCodeCommand {

namespace {
const ZCMD::ZCommandRegistration<AddOrder> addOrderRegistration(AddOrder::TypeId);
}

void AddOrder::redo()
{
    ZTimeCodeManager::instance()->addTimeCodePreplansOrder(m_order);
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
