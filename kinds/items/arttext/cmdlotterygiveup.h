#pragma once

#include "kinds/items/zitemrecordcommand.h"
#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

// Withdraws the winner of the name. Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryGiveup : public ItemValueCommand<ZLotteryMediaItem, QString>
{
    ZV_COMMAND(LotteryGiveup, 251)

public:
    using ItemValueCommand::ItemValueCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
