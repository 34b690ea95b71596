#pragma once

#include "model/media/st_spoutsenderstru.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Makes a Spout item (0x40000000) of the sender, named after it and kept open.
class ZV_EXPORT AddSpout : public AddWithRecord<st_SpoutSenderStru>
{
    ZV_COMMAND(AddSpout, 211)

public:
    using AddWithRecord::AddWithRecord;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
