#include "zcolofulwordmediaitem.h"

#include "zmediagroup.h"

ZColofulWordMediaItem *ZColofulWordMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZColofulWordMediaItem(0x8000000, guid, ZMediaItemBase::typeName(0x8000000));
    if (group)
        group->addChild(item, -1, false);
    return item;
}
