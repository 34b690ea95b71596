#pragma once

#include "actions/commands/cmdordercommand.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Adds a time-code sequence.
class ZV_EXPORT AddOrder : public OrderCommand
{
public:
    static constexpr int TypeId = 901;
    int type() const override { return TypeId; }

    using OrderCommand::OrderCommand;

    void redo() override;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
