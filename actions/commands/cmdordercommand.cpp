#include "actions/commands/cmdordercommand.h"

#include "base/core/zcommandpacks.h"

namespace CmdImpl {
namespace TimeCodeCommand {

OrderCommand::OrderCommand(const TimeCodePreplansOrder__ &order) : m_order(order)
{
    writeFields(*this);
}

OrderCommand::OrderCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void OrderCommand::writeOrder(ZDataPack &pack, int position, const TimeCodePreplansOrder__ &order)
{
    order.kpack(ZCMD::appendIndexedChild(pack, position));
}

void OrderCommand::readOrder(const ZDataPack &pack, int position, TimeCodePreplansOrder__ &order)
{
    const ZDataPack record = ZCMD::indexedChild(pack, position);
    if (record.isValid())
        order.kunpack(record);
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
