#pragma once

#include "model/media/st_subtitlemediastru.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Makes a scrolling-text item (0x10) from the settings.
class ZV_EXPORT AddSubtitle : public AddWithRecord<st_SubtitleMediaStru>
{
    ZV_COMMAND(AddSubtitle, 220)

public:
    using AddWithRecord::AddWithRecord;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
