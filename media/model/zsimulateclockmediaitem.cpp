#include "zsimulateclockmediaitem.h"

#include "zdatapack.h"
#include "zglobalinitializer.h"
#include "zkindpack.h"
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

ZMediaItemBase *ZSimulateClockMediaItem::fromPack(ZDataPack pack)
{
    using Look = st_SimulateClockMediaStru::_SimulateClockInfo;
    return ZKindPack::withSettingsFromPack<ZSimulateClockMediaItem, Look>(pack);
}

void ZSimulateClockMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    m_settings.pack(pack);
}

void ZSimulateClockMediaItem::updateFromPack(const ZDataPack &pack)
{
    if (!ZKindPack::differs(*this, pack))
        return;
    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.unpack(pack);
    applySettings(look);
    rename(pack.value(QStringLiteral("name")).toString(), true);
}

namespace zsimulateclockmediaitem {
[[maybe_unused]] const bool registered =
    ZGlobalInitializer::registerMediaItemCreator(0x200000, &ZSimulateClockMediaItem::fromPack);
} // namespace zsimulateclockmediaitem
