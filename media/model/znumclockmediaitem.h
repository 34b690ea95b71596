#pragma once

#include "zclockmediaitem.h"
#include "zmediagroup.h"

// A digital clock (0x800). Main thread.
class ZV_EXPORT ZNumClockMediaItem : public ZClockMediaItem
{
    Q_OBJECT

public:
    using ZClockMediaItem::ZClockMediaItem;

    // What a new clock shows: date and time in white on a transparent ground, 40-point text.
    static st_ClockMediaStru newClockSettings()
    {
        st_ClockMediaStru settings;
        settings._bLunarDate = false;
        settings._fmtOfDate = tr("yyyy年MM月dd日");
        settings._fmtOfTime = QStringLiteral(" hh:mm:ss");
        settings.font = QFont(QStringLiteral("微软雅黑"), 40);
        settings._color = QColor(255, 255, 255, 255);
        settings._bkgColor = QColor(0, 0, 0, 0);
        return settings;
    }

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZNumClockMediaItem *create(const QString &guid, ZMediaGroup *group)
    {
        auto *item = new ZNumClockMediaItem(0x800, guid, ZMediaItemBase::typeName(0x800));
        item->applySettings(newClockSettings());
        if (group)
            group->addChild(item, -1, false);
        return item;
    }
};
