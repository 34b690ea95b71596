#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Carries nothing and does nothing; built only from a pack.
class ZV_EXPORT Quit : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Quit, 11)

public:
    explicit Quit(const ZDataPack &pack);
    // No arguments
    static constexpr auto fields() { return ZCMD::fieldList(); }

    void redo() override {}
};

} // namespace GlobalCtrl
} // namespace CmdImpl
