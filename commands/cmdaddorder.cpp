#include "cmdaddorder.h"

#include "zcommandfactory.h"
#include "ztimecodemanager.h"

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
