#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes an analogue clock (0x200000) under the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddSimClock : public AddMediaWith2G
{
    ZV_COMMAND(AddSimClock, 222)

public:
    using AddMediaWith2G::AddMediaWith2G;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
