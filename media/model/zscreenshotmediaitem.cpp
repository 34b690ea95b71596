#include "zscreenshotmediaitem.h"

#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"

ZScreenShotMediaItem *ZScreenShotMediaItem::create(const QString &guid, const st_ScreenShotMediaStru &settings,
                                                   ZMediaGroup *group)
{
    auto *item = new ZScreenShotMediaItem(8, guid, settings.name.isEmpty() ? ZMediaItemBase::typeName(8) : settings.name);
    item->m_settings = settings;
    item->info().width = settings.captureRect.width();
    item->info().height = settings.captureRect.height();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZScreenShotMediaItem::applyCapture(const st_ScreenShotMediaStru &settings)
{
    m_settings.captureRect = settings.captureRect;
    m_settings.screenIndex = settings.screenIndex;
    m_settings.fullScreen = settings.fullScreen;
    ++m_recaptures;
    for (IZorvaneMedia *core : cores())
        openCore(core);
}

long ZScreenShotMediaItem::openCore(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    const QRect area = m_settings.fullScreen ? QRect() : m_settings.captureRect;
    const RECT rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    const std::u16string name = guid().toStdU16String();
    const HRESULT chosen = file->OpenScreenCapture2(name.c_str(), m_settings.screenIndex, 0, rect, 25);
    return chosen < 0 ? long(chosen) : openChosenSource(file);
}

ZMediaItemBase *ZScreenShotMediaItem::fromPack(ZDataPack pack)
{
    const st_ScreenShotMediaStru record = ZKindPack::read<st_ScreenShotMediaStru>(pack);
    ZScreenShotMediaItem *item = create(record.resourceid, record, nullptr);
    static_cast<st_MediaInfoStru &>(item->m_settings) = st_MediaInfoStru();
    return item;
}

void ZScreenShotMediaItem::writePack(ZDataPack &pack)
{
    ZCoreSingleCoreMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, m_settings, pack);
}

void ZScreenShotMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::updateWithRecord<st_ScreenShotMediaStru>(*this, pack,
                                        [this](const st_ScreenShotMediaStru &record) { applyCapture(record); });
}

namespace zscreenshotmediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(8, &ZScreenShotMediaItem::fromPack)
    && ZGlobalInitializer::registerMediaInfoCreator(8, [] { return QSharedPointer<st_MediaInfoStru>(new st_ScreenShotMediaStru); });
} // namespace zscreenshotmediaitem
