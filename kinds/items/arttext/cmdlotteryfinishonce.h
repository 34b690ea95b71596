#pragma once

#include "kinds/items/arttext/cmdlotterygiveup.h"

namespace CmdImpl {
namespace Media {

// Ends one draw with the drawn name as a winner of the current award. Runs only where the item
// exists as a prize draw.
class ZV_EXPORT LotteryFinishOnce : public LotteryGiveup
{
    ZV_COMMAND(LotteryFinishOnce, 252)

public:
    using LotteryGiveup::LotteryGiveup;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
