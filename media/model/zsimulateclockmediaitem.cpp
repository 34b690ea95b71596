#include "zsimulateclockmediaitem.h"

#include "zmediagroup.h"

ZSimulateClockMediaItem *ZSimulateClockMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZSimulateClockMediaItem(0x200000, guid, ZMediaItemBase::typeName(0x200000));
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZSimulateClockMediaItem::applySettings(const st_SimulateClockMediaStru::_SimulateClockInfo &settings)
{
    m_settings = settings;
}
