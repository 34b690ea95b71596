#pragma once

#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Applies the image-sequence settings with the item's own folder path (the path is host-local)
// and initialises the item again. Runs only where the item exists as an image sequence.
class ZV_EXPORT SOFramesSetting : public ItemRecordCommand<ZSOFramesMediaItem, st_SOFramesMediaStru>
{
    ZV_COMMAND(SOFramesSetting, 240)

public:
    using ItemRecordCommand::ItemRecordCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
