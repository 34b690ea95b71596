#include "model/media/zndimediaitem.h"
#include "model/media/zmodelmediainit.h"

#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediakindinfo.h"

ZNdiMediaItem *ZNdiMediaItem::create(const QString &guid, const QString &source, ZMediaGroup *group)
{
    auto *item = new ZNdiMediaItem(MT_NDI, guid, QStringLiteral("NDI"));
    item->setMimeText(QStringLiteral("zmedia/ndi"));
    item->setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/iconNDI.png"));
    item->setColor(QColor(239, 191, 44, 255));
    item->setPath(source);
    item->info().width = 1920;
    item->info().height = 1080;
    if (group)
        group->addChild(item, -1, false);
    // The source stays open and shows its picture at once.
    item->setKeepCoreOpen(true);
    emit item->thumbnailChangedSignal();
    return item;
}

ZMediaItemBase *ZNdiMediaItem::fromPack(ZDataPack pack)
{
    const st_MediaInfoStru record = ZKindPack::read<st_MediaInfoStru>(pack);
    auto *item = new ZNdiMediaItem(MT_NDI, record.resourceid, record.name);
    item->info() = record;
    item->setKeepCoreOpen(true);
    return item;
}

void registerNdiKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_NDI, QT_TRANSLATE_NOOP("ZMediaManager", "NDI"), nullptr,
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasProperties |
            ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::MovingPicture | ZMediaKindInfo::KeepsSoundOpen |
            ZMediaKindInfo::ShowsFps | ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary |
            ZMediaKindInfo::BatchDrop | ZMediaKindInfo::PictureModeStill | ZMediaKindInfo::KeepOpenChoice |
            ZMediaKindInfo::LiveSource | ZMediaKindInfo::AspectChoice | ZMediaKindInfo::ListShowsLoading |
            ZMediaKindInfo::ListPlainThumb);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/iconToolsNDIB.png");
    kind.thumbnail = QStringLiteral("iconToolsNDIB.png");
    kind.mediaItem = &ZNdiMediaItem::fromPack;
    ZMediaKinds::registerKind(kind);
}
