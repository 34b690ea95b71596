#pragma once

#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Applies the settings to an LED cabinet picture, which takes their size. Runs only where the item
// exists as an LED cabinet picture.
class ZV_EXPORT BoxBodySetting : public ItemRecordCommand<ZBoxBodyMediaItem, st_BoxBodyMediaStru>
{
    ZV_COMMAND(BoxBodySetting, 236)

public:
    using ItemRecordCommand::ItemRecordCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
