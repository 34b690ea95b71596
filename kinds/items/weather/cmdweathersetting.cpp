#include "kinds/items/weather/cmdweathersetting.h"

#include <QPointer>

#include "kinds/items/weather/zcitykeymap.h"
#include "kinds/items/weather/zparseweatherdata.h"

namespace CmdImpl {
namespace Media {

void WeatherSetting::redo()
{
    if (!m_item)
        return;
    // Events run while waiting: the item may go meanwhile.
    QPointer<ZWeatherMediaItem> item(m_item);
    const QString city = m_settings._strPlace;
    ZParseWeatherData parser(nullptr, ZCityKeyMap::key(city), city);
    if (!parser.waitDone(ReplyWaitMs) || !item)
        return;
    parser.fillWeatherStru(m_settings);
    item->applySettings(m_settings);
    item->loadThumbnail();
}

} // namespace Media
} // namespace CmdImpl
