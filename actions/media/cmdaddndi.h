#pragma once

#include "model/media/st_ndiconnectdatastru.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Makes an NDI item (0x800000) opened on "NDI:<network name>,<address>", kept open and named
// after the source's display name.
class ZV_EXPORT AddNDI : public AddWithRecord<st_NDIConnectDataStru>
{
    ZV_COMMAND(AddNDI, 210)

public:
    using AddWithRecord::AddWithRecord;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
