#pragma once

#include "kinds/items/arttext/zlotterymediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Replaces the draw's title, persons and awards; the item takes the title as its name. Runs only
// where the item exists as a prize draw.
class ZV_EXPORT LotterySetting : public ItemRecordCommand<ZLotteryMediaItem, LotteryData>
{
    ZV_COMMAND(LotterySetting, 246)

public:
    using ItemRecordCommand::ItemRecordCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
