#include "kinds/items/weather/cmdaddweather.h"

#include "kinds/items/weather/zweathermediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

void AddWeather::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZWeatherMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
