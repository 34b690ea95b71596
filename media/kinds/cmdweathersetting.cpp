#include "cmdweathersetting.h"

#include <QPointer>

#include "zcitykeymap.h"
#include "zcommandfactory.h"
#include "zparseweatherdata.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<WeatherSetting> weatherSettingRegistration(WeatherSetting::TypeId);
}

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
