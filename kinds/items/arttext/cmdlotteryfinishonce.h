#pragma once

#include "kinds/items/arttext/cmdlotterygiveup.h"

namespace CmdImpl {
namespace Media {

// Ends one draw with the drawn name as a winner of the current award. Runs only where the item
// exists as a prize draw.
class ZV_EXPORT LotteryFinishOnce : public LotteryGiveup
{
public:
    static constexpr int TypeId = 252;
    int type() const override { return TypeId; }

    using LotteryGiveup::LotteryGiveup;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
