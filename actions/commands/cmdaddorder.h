#pragma once

#include "actions/commands/cmdordercommand.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Adds a time-code sequence.
class ZV_EXPORT AddOrder : public OrderCommand
{
    ZV_COMMAND(AddOrder, 901)

public:
    using OrderCommand::OrderCommand;

    void redo() override;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
