#include "zweathermediaitem.h"

#include "zmediagroup.h"

ZWeatherMediaItem *ZWeatherMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZWeatherMediaItem(0x100000, guid, ZMediaItemBase::typeName(0x100000));
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZWeatherMediaItem::applySettings(const st_WeatherMediaStru &settings)
{
    m_settings = settings;
    setGeneratedDuration(settings.weatherDuration);
    info().width = settings._iWidth;
    info().height = settings._iHeight;
    applySizeToHolders(false);
}
