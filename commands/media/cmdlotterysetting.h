#pragma once

#include "zcommandaction.h"
#include "zlotterydata.h"

class ZLotteryMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Replaces the draw's title, persons and awards; the item takes the title as its name. Runs only
// where the item exists as a prize draw.
class ZV_EXPORT LotterySetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 246;
    int type() const override { return TypeId; }

    LotterySetting(ZMediaItemBase *item, const LotteryData &data);
    explicit LotterySetting(const ZDataPack &pack);

    void redo() override;
    const LotteryData &data() const { return m_data; }

private:
    ZLotteryMediaItem *m_item = nullptr;
    LotteryData m_data;
};

} // namespace Media
} // namespace CmdImpl
