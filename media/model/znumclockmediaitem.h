#pragma once

#include "zclockmediaitem.h"
#include "zmediagroup.h"

// A digital clock (0x800). Main thread.
class ZV_EXPORT ZNumClockMediaItem : public ZClockMediaItem
{
    Q_OBJECT

public:
    using ZClockMediaItem::ZClockMediaItem;

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZNumClockMediaItem *create(const QString &guid, ZMediaGroup *group)
    {
        auto *item = new ZNumClockMediaItem(0x800, guid, ZMediaItemBase::typeName(0x800));
        if (group)
            group->addChild(item, -1, false);
        return item;
    }
};
