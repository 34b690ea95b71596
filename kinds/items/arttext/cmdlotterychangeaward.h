#pragma once

#include "kinds/items/zitemrecordcommand.h"
#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

// Makes the award of the name current (nothing when it is current already). Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryChangeAward : public ItemValueCommand<ZLotteryMediaItem, QString>
{
public:
    static constexpr int TypeId = 249;
    int type() const override { return TypeId; }

    using ItemValueCommand::ItemValueCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
