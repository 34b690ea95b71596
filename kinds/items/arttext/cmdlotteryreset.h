#pragma once

#include "base/core/zcommandaction.h"

class ZLotteryMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Resets the draw: back to idle, no winners. Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryReset : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 247;
    int type() const override { return TypeId; }

    explicit LotteryReset(ZMediaItemBase *item);
    explicit LotteryReset(const ZDataPack &pack);

    void redo() override;

protected:
    ZLotteryMediaItem *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
