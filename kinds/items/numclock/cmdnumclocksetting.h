#pragma once

#include "kinds/items/clock/zclockmediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Copies the settings into a clock item, which asks for a new thumbnail. Runs only where the item
// exists as a clock.
class ZV_EXPORT NumClockSetting : public ItemRecordCommand<ZClockMediaItem, st_ClockMediaStru>
{
    ZV_COMMAND(NumClockSetting, 230)

public:
    using ItemRecordCommand::ItemRecordCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
