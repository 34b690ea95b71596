#include "zspoutmediaitem.h"

#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"

ZSpoutMediaItem *ZSpoutMediaItem::create(const QString &guid, const st_SpoutSenderStru &sender, ZMediaGroup *group)
{
    auto *item = new ZSpoutMediaItem(0x40000000, guid, ZMediaItemBase::typeName(0x40000000));
    item->setPath(sender.path);
    item->info().width = sender.width;
    item->info().height = sender.height;
    if (group)
        group->addChild(item, -1, false);
    item->rename(sender.name, true);
    item->setKeepCoreOpen(true);
    emit item->thumbnailChangedSignal();
    return item;
}

long ZSpoutMediaItem::openCore(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    const std::u16string sender = path().toStdU16String();
    const HRESULT chosen = file->OpenSpoutImage(sender.c_str(), info().width, info().height, 1, 0);
    return chosen < 0 ? long(chosen) : openChosenSource(file);
}

ZMediaItemBase *ZSpoutMediaItem::fromPack(ZDataPack pack)
{
    const st_MediaInfoStru record = ZKindPack::read<st_MediaInfoStru>(pack);
    auto *item = new ZSpoutMediaItem(0x40000000, record.resourceid, record.name);
    item->info() = record;
    item->setKeepCoreOpen(true);
    return item;
}

namespace zspoutmediaitem {
[[maybe_unused]] const bool registered =
    ZGlobalInitializer::registerMediaItemCreator(0x40000000, &ZSpoutMediaItem::fromPack);
} // namespace zspoutmediaitem
