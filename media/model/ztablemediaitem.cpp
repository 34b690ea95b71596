#include "ztablemediaitem.h"

#include "zmediagroup.h"

ZTableMediaItem *ZTableMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZTableMediaItem(0x80000, guid, ZMediaItemBase::typeName(0x80000));
    if (group)
        group->addChild(item, -1, false);
    return item;
}
