#include "cmdaddorder.h"

#include "zcommandfactory.h"
#include "ztimecodemanager.h"

namespace CmdImpl {
namespace TimeCodeCommand {

namespace {
const ZCMD::ZCommandRegistration<AddOrder> addOrderRegistration(AddOrder::TypeId);
}

AddOrder::AddOrder(const TimeCodePreplansOrder__ &order) : m_order(order)
{
    ZDataPack record = writeRecordArg(0);
    m_order.kpack(record);
}

AddOrder::AddOrder(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(0);
    if (record.isValid())
        m_order.kunpack(record);
}

void AddOrder::redo()
{
    ZTimeCodeManager::instance()->addOrder(m_order);
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
