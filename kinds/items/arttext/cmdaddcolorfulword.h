#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes an art-text item (0x8000000) under the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddColorfulWord : public AddMediaWith2G
{
    ZV_COMMAND(AddColorfulWord, 219)

public:
    using AddMediaWith2G::AddMediaWith2G;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
