#include "actions/commands/cmdordercommand.h"

namespace CmdImpl {
namespace TimeCodeCommand {

OrderCommand::OrderCommand(const TimeCodePreplansOrder__ &order) : m_order(order)
{
    m_order.kpack(writeRecordArg(0));
}

OrderCommand::OrderCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(0);
    if (record.isValid())
        m_order.kunpack(record);
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
