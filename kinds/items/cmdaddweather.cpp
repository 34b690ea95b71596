#include "kinds/items/cmdaddweather.h"

#include "base/core/zcommandfactory.h"
#include "kinds/items/zweathermediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddWeather> addweatherRegistration(AddWeather::TypeId);
}

void AddWeather::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZWeatherMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
