#pragma once

#include "base/core/zcommandaction.h"

class ZLotteryMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Resets the draw: back to idle, no winners. Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryReset : public ZCMD::ZCommandAction
{
    ZV_COMMAND(LotteryReset, 247)

public:
    explicit LotteryReset(ZMediaItemBase *item);
    explicit LotteryReset(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::target(0, &LotteryReset::m_item)); }

    void redo() override;

protected:
    ZCMD::ZObjectRef<ZLotteryMediaItem> m_item;
};

} // namespace Media
} // namespace CmdImpl
