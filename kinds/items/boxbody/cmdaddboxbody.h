#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes an LED cabinet picture (0x20000000) under the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddBoxBody : public AddMediaWith2G
{
    ZV_COMMAND(AddBoxBody, 225)

public:
    using AddMediaWith2G::AddMediaWith2G;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
