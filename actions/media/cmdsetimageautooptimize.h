#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Stores whether new pictures are optimised ("ImageOptimize") and, when on, the default size;
// posts 1627 with the new value. Switching on with a size below 1 x 1 does nothing.
class ZV_EXPORT SetImageAutoOptimize : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 259;
    int type() const override { return TypeId; }

    SetImageAutoOptimize(bool enable, int width, int height);
    explicit SetImageAutoOptimize(const ZDataPack &pack);

    void redo() override;

private:
    bool m_enable = false;
    int m_width = 0;
    int m_height = 0;
};

} // namespace Media
} // namespace CmdImpl
