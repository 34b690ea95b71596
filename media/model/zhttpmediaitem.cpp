#include "zhttpmediaitem.h"

#include "zmediagroup.h"

ZHttpMediaItem *ZHttpMediaItem::create(const QString &guid, const QString &source, ZMediaGroup *group)
{
    auto *item = new ZHttpMediaItem(0x80, guid, ZMediaItemBase::typeName(0x80));
    item->setPath(source);
    if (group)
        group->addChild(item, -1, false);

    return item;
}
