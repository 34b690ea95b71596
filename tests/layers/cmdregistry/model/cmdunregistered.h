#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {

// Declared where no folder registers commands: it would never be registered
class ZV_EXPORT Stray : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Stray, 9105)

public:
    void redo() override;
};

} // namespace CmdImpl
