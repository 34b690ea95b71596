#pragma once

#include "kinds/items/arttext/cmdlotteryreset.h"

namespace CmdImpl {
namespace Media {

// Adds one place to the current award, then 1623. Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryAddOne : public LotteryReset
{
    ZV_COMMAND(LotteryAddOne, 248)

public:
    using LotteryReset::LotteryReset;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
