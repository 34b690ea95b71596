#include "zndimediaitem.h"

#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"

ZNdiMediaItem *ZNdiMediaItem::create(const QString &guid, const QString &source, ZMediaGroup *group)
{
    auto *item = new ZNdiMediaItem(0x800000, guid, ZMediaItemBase::typeName(0x800000));
    item->setPath(source);
    if (group)
        group->addChild(item, -1, false);
    // The source stays open and shows its picture at once.
    item->setKeepCoreOpen(true);
    emit item->thumbnailChangedSignal();
    return item;
}

ZMediaItemBase *ZNdiMediaItem::fromPack(ZDataPack pack)
{
    const st_MediaInfoStru record = ZKindPack::read<st_MediaInfoStru>(pack);
    auto *item = new ZNdiMediaItem(0x800000, record.resourceid, record.name);
    item->info() = record;
    item->setKeepCoreOpen(true);
    return item;
}

namespace zndimediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(0x800000, &ZNdiMediaItem::fromPack);
} // namespace zndimediaitem
