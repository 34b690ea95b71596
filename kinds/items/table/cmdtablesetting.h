#pragma once

#include <QByteArray>

#include "kinds/items/zitemrecordcommand.h"
#include "kinds/items/table/ztablemediaitem.h"

namespace CmdImpl {
namespace Media {

// Hands the table bytes (key 1) to a table item, which draws them and takes the picture's size.
// Runs only where the item exists as a table.
class ZV_EXPORT TableSetting : public ItemValueCommand<ZTableMediaItem, QByteArray>
{
    ZV_COMMAND(TableSetting, 237)

public:
    using ItemValueCommand::ItemValueCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
