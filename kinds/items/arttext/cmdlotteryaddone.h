#pragma once

#include "kinds/items/arttext/cmdlotteryreset.h"

namespace CmdImpl {
namespace Media {

// Adds one place to the current award, then 1623. Runs only where the item exists as a prize draw.
class ZV_EXPORT LotteryAddOne : public LotteryReset
{
public:
    static constexpr int TypeId = 248;
    int type() const override { return TypeId; }

    using LotteryReset::LotteryReset;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
