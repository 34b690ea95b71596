#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes a table (0x80000) under the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddTable : public AddMediaWith2G
{
    ZV_COMMAND(AddTable, 218)

public:
    using AddMediaWith2G::AddMediaWith2G;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
