#pragma once

#include "kinds/items/clock/zclockmediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Copies the settings into a clock item, which asks for a new thumbnail. Runs only where the item
// exists as a clock.
class ZV_EXPORT NumClockSetting : public ItemRecordCommand<ZClockMediaItem, st_ClockMediaStru>
{
public:
    static constexpr int TypeId = 230;
    int type() const override { return TypeId; }

    using ItemRecordCommand::ItemRecordCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
