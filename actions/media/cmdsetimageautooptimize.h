#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Stores whether new pictures are optimised ("ImageOptimize") and, when on, the default size;
// posts 1627 with the new value. Switching on with a size below 1 x 1 does nothing.
class ZV_EXPORT SetImageAutoOptimize : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetImageAutoOptimize, 259)

public:
    SetImageAutoOptimize(bool enable, int width, int height);
    explicit SetImageAutoOptimize(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = SetImageAutoOptimize;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_enable), ZCMD::arg(1, &C::m_width), ZCMD::arg(2, &C::m_height));
    }

    void redo() override;

private:
    bool m_enable = false;
    int m_width = 0;
    int m_height = 0;
};

} // namespace Media
} // namespace CmdImpl
