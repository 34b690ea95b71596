#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes a prize-draw item (0x1000000) under the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddLottery : public AddMediaWith2G
{
    ZV_COMMAND(AddLottery, 226)

public:
    using AddMediaWith2G::AddMediaWith2G;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
