#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Switches optimisation off on every picture: with the progress dialog "取消优化" where it was
// built, through the optimiser alone elsewhere.
class ZV_EXPORT CancelImageOptimize : public ZCMD::ZCommandAction
{
    ZV_COMMAND(CancelImageOptimize, 258)

public:
    CancelImageOptimize();
    explicit CancelImageOptimize(const ZDataPack &pack);
    // No arguments
    static constexpr auto fields() { return ZCMD::fieldList(); }

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
