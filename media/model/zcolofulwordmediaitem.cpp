#include "zcolofulwordmediaitem.h"

#include "zmediagroup.h"

ZColofulWordMediaItem *ZColofulWordMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZColofulWordMediaItem(0x8000000, guid, ZMediaItemBase::typeName(0x8000000));
    item->deriveFromSettings();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZColofulWordMediaItem::applySettings(const ColorfulWord::ZColorfulWordParam &settings)
{
    m_settings = settings;
    deriveFromSettings();
    m_settingsChanged = true;
}

void ZColofulWordMediaItem::deriveFromSettings()
{
    info().width = m_settings.size.width();
    info().height = m_settings.size.height();
    info().name = m_settings.derivedName();
}
