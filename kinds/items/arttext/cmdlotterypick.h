#pragma once

#include "kinds/items/zitemrecordcommand.h"
#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

// Starts (true) or stops the draw. Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryPick : public ItemValueCommand<ZLotteryMediaItem, bool>
{
    ZV_COMMAND(LotteryPick, 250)

public:
    using ItemValueCommand::ItemValueCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
