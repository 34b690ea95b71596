#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes a weather panel (0x100000) under the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddWeather : public AddMediaWith2G
{
    ZV_COMMAND(AddWeather, 224)

public:
    using AddMediaWith2G::AddMediaWith2G;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
