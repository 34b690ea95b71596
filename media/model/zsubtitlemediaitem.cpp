#include "zsubtitlemediaitem.h"

#include "zmediagroup.h"

ZSubtitleMediaItem *ZSubtitleMediaItem::create(const QString &guid, const st_SubtitleMediaStru &settings,
                                               ZMediaGroup *group)
{
    auto *item = new ZSubtitleMediaItem(0x10, guid, ZMediaItemBase::typeName(0x10));
    item->applySettings(settings);
    if (group)
        group->addChild(item, -1, false);
    return item;
}
