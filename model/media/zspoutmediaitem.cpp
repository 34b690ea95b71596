#include "model/media/zspoutmediaitem.h"
#include "model/media/zmodelmediainit.h"

#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediakindinfo.h"

ZSpoutMediaItem *ZSpoutMediaItem::create(const QString &guid, const st_SpoutSenderStru &sender, ZMediaGroup *group)
{
    auto *item = new ZSpoutMediaItem(MT_Spout, guid, QStringLiteral("Spout"));
    item->setMimeText(QStringLiteral("zmedia/spout"));
    item->setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/iconNDI.png"));
    item->setColor(QColor(239, 191, 44, 255));
    item->setPath(sender.senderName);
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
    // Live, pushed: each new texture of the sender as it comes
    const HRESULT chosen = file->OpenSpoutImage(sender.c_str(), info().width, info().height, 1, 1);
    return chosen < 0 ? long(chosen) : openChosenSource(file);
}

QString ZSpoutMediaItem::defaultName()
{
    QStringList taken;
    if (ZMediaManager *manager = ZMediaManager::instance()) {
        for (const ZMediaItemBase *item : manager->itemsOfTypes(MT_Spout))
            taken << item->name();
    }
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Spout-%1").arg(n);
        if (!taken.contains(name))
            return name;
    }
}

ZMediaItemBase *ZSpoutMediaItem::fromPack(ZDataPack pack)
{
    const st_MediaInfoStru record = ZKindPack::read<st_MediaInfoStru>(pack);
    auto *item = new ZSpoutMediaItem(MT_Spout, record.resourceid, record.name);
    item->info() = record;
    item->setKeepCoreOpen(true);
    return item;
}

void registerSpoutKind()
{
    ZMediaKindInfo kind =
        ZMediaKindInfo::plain(MT_Spout, QT_TRANSLATE_NOOP("ZMediaManager", "Spout"), nullptr,
                              ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasProperties |
                                  ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::MovingPicture |
                                  ZMediaKindInfo::ShowsFps | ZMediaKindInfo::NoNaturalEnd |
                                  ZMediaKindInfo::BatchDrop | ZMediaKindInfo::PictureModeStill |
                                  ZMediaKindInfo::KeepOpenChoice | ZMediaKindInfo::AspectChoice);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_SpoutNormalB.png");
    kind.thumbnail = QStringLiteral("icon_SpoutNormalB.png");
    kind.mediaItem = &ZSpoutMediaItem::fromPack;
    ZMediaKinds::registerKind(kind);
}
