#pragma once

#include "actions/commands/cmdordercommand.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Replaces the first time-code sequence bearing the GUID of the given one, and its page.
class ZV_EXPORT SetOrder : public OrderCommand
{
    ZV_COMMAND(SetOrder, 903)

public:
    using OrderCommand::OrderCommand;

    void redo() override;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
