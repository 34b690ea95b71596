#pragma once

#include "zcommandaction.h"

class ZLotteryMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Starts (true) or stops the draw. Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryPick : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 250;
    int type() const override { return TypeId; }

    LotteryPick(ZMediaItemBase *item, bool start);
    bool start() const { return m_value; }
    explicit LotteryPick(const ZDataPack &pack);

    void redo() override;

protected:
    ZLotteryMediaItem *m_item = nullptr;
    bool m_value{};
};

} // namespace Media
} // namespace CmdImpl
