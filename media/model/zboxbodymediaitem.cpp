#include "zboxbodymediaitem.h"

#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"

ZBoxBodyMediaItem *ZBoxBodyMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZBoxBodyMediaItem(0x20000000, guid, ZMediaItemBase::typeName(0x20000000));
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZBoxBodyMediaItem::applySettings(const st_BoxBodyMediaStru &settings)
{
    m_changed = true;
    m_settings = settings;
    info().width = settings.boxWidth;
    info().height = settings.boxHeight;
    applySizeToHolders(false);
}

ZMediaItemBase *ZBoxBodyMediaItem::fromPack(ZDataPack pack)
{
    return ZKindPack::withSettingsFromPack<ZBoxBodyMediaItem, st_BoxBodyMediaStru>(pack);
}

void ZBoxBodyMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, m_settings, pack);
}

void ZBoxBodyMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::updateWithRecord<st_BoxBodyMediaStru>(*this, pack,
                                        [this](const st_BoxBodyMediaStru &record) { applySettings(record); });
}

namespace zboxbodymediaitem {
[[maybe_unused]] const bool registered =
    ZGlobalInitializer::registerMediaItemCreator(0x20000000, &ZBoxBodyMediaItem::fromPack)
    && ZGlobalInitializer::registerMediaInfoCreator(0x20000000, [] { return QSharedPointer<st_MediaInfoStru>(new st_BoxBodyMediaStru); });
} // namespace zboxbodymediaitem
