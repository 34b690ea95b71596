#include "zweathermediaitem.h"

#include "zglobalinitializer.h"
#include "zkindpack.h"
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

ZMediaItemBase *ZWeatherMediaItem::fromPack(ZDataPack pack)
{
    return ZKindPack::withSettingsFromPack<ZWeatherMediaItem, st_WeatherMediaStru>(pack);
}

void ZWeatherMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, m_settings, pack);
}

void ZWeatherMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::updateWithRecord<st_WeatherMediaStru>(*this, pack,
                                        [this](const st_WeatherMediaStru &record) { applySettings(record); });
}

namespace zweathermediaitem {
[[maybe_unused]] const bool registered =
    ZGlobalInitializer::registerMediaItemCreator(0x100000, &ZWeatherMediaItem::fromPack)
    && ZGlobalInitializer::registerMediaInfoCreator(0x100000, [] { return QSharedPointer<st_MediaInfoStru>(new st_WeatherMediaStru); });
} // namespace zweathermediaitem
