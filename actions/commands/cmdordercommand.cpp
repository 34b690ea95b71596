#include "actions/commands/cmdordercommand.h"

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

} // namespace TimeCodeCommand
} // namespace CmdImpl
