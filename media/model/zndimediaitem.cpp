#include "zndimediaitem.h"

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
