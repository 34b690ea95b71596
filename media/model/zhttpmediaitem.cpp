#include "zhttpmediaitem.h"

#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"

ZHttpMediaItem *ZHttpMediaItem::create(const QString &guid, const QString &source, ZMediaGroup *group)
{
    auto *item = new ZHttpMediaItem(0x80, guid, ZMediaItemBase::typeName(0x80));
    item->setPath(source);
    if (group)
        group->addChild(item, -1, false);

    return item;
}

ZMediaItemBase *ZHttpMediaItem::fromPack(ZDataPack pack)
{
    const st_MediaInfoStru record = ZKindPack::read<st_MediaInfoStru>(pack);
    auto *item = new ZHttpMediaItem(0x80, record.resourceid, record.name);
    item->setPath(record.path);
    return item;
}

namespace zhttpmediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(0x80, &ZHttpMediaItem::fromPack);
} // namespace zhttpmediaitem
