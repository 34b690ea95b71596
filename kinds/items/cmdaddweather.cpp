#include "kinds/items/cmdaddweather.h"

#include "kinds/items/zweathermediaitem.h"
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
