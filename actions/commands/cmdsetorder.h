#pragma once

#include "actions/commands/cmdordercommand.h"

namespace CmdImpl {
namespace TimeCodeCommand {

// Replaces the first time-code sequence bearing the GUID of the given one, and its page.
class ZV_EXPORT SetOrder : public OrderCommand
{
public:
    static constexpr int TypeId = 903;
    int type() const override { return TypeId; }

    using OrderCommand::OrderCommand;

    void redo() override;
};

} // namespace TimeCodeCommand
} // namespace CmdImpl
