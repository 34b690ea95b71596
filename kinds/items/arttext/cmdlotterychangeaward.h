#pragma once

#include "kinds/items/zitemrecordcommand.h"
#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

// Makes the award of the name current (nothing when it is current already). Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryChangeAward : public ItemValueCommand<ZLotteryMediaItem, QString>
{
    ZV_COMMAND(LotteryChangeAward, 249)

public:
    using ItemValueCommand::ItemValueCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
