#pragma once

#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Applies the look to an analogue clock. Runs only where the item exists as an analogue clock.
class ZV_EXPORT SimClockSetting : public ItemRecordCommand<ZSimulateClockMediaItem, st_SimulateClockMediaStru::_SimulateClockInfo>
{
    ZV_COMMAND(SimClockSetting, 231)

public:
    using ItemRecordCommand::ItemRecordCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
