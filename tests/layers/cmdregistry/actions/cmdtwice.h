#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {

// Takes the type id of another command
class ZV_EXPORT Twice : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Twice, 9101)

public:
    void redo() override;
};

} // namespace CmdImpl
