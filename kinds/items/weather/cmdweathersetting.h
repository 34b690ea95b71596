#pragma once

#include "kinds/items/zitemrecordcommand.h"
#include "kinds/items/weather/zweathermediaitem.h"

namespace CmdImpl {
namespace Media {

// Fetches the weather for the record's city, waiting at most 3000 ms while events run, and
// applies the filled record to the weather item; without a reply in time the item keeps its
// settings. Runs only where the item exists as a weather item.
class ZV_EXPORT WeatherSetting : public ItemRecordCommand<ZWeatherMediaItem, st_WeatherMediaStru>
{
    ZV_COMMAND(WeatherSetting, 235)

public:
    static constexpr int ReplyWaitMs = 3000;

    using ItemRecordCommand::ItemRecordCommand;

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
