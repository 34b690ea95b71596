#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes a web page item (0x1000) under the GUID in the group (null: none); nothing when the GUID
// names a live object. Its record is the default one keyed by the GUID, shown on screen only on
// the host that built the command. No result and no 1612.
class ZV_EXPORT AddWebBrowser : public AddMediaWith2G
{
    ZV_COMMAND(AddWebBrowser, 215)

public:
    using AddMediaWith2G::AddMediaWith2G;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
