#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes a digital clock (0x800) under the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddNumClock : public AddMediaWith2G
{
    ZV_COMMAND(AddNumClock, 221)

public:
    using AddMediaWith2G::AddMediaWith2G;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
