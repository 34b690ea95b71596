#pragma once

#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Hands the scrolling-text settings to the item, then posts 1605 from it. Runs only where the item
// exists as scrolling text.
class ZV_EXPORT SubtitleSetting : public ItemRecordCommand<ZSubtitleMediaItem, st_SubtitleMediaStru>
{
    ZV_COMMAND(SubtitleSetting, 229)

public:
    using ItemRecordCommand::ItemRecordCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
