#include "zboxbodymediaitem.h"

#include "zmediagroup.h"

ZBoxBodyMediaItem *ZBoxBodyMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZBoxBodyMediaItem(0x20000000, guid, ZMediaItemBase::typeName(0x20000000));
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZBoxBodyMediaItem::applySettings(const st_BoxBodyMediaStru &settings)
{
    m_changed = true;
    m_settings = settings;
    info().width = settings.boxWidth;
    info().height = settings.boxHeight;
    applySizeToHolders(false);
}
