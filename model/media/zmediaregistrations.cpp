// The file kinds tie their media types to their creators at start-up; every other
// kind registers its own next to its class.
#include "model/media/zmediaregistrations.h"
#include "model/media/zmodelmediainit.h"

#include "base/core/zdatapack.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/st_virtualmediastru.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediakindinfo.h"

ZOrderMap<int, std::function<void(ZMediaGroup *)>> EntranceCreators;

const QStringList &imageSequenceFilters()
{
    static const QStringList filters = {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.tif")};
    return filters;
}

namespace zmediaregistrations {

ZMediaItemBase *releasePack(ZDataPack pack)
{
    pack = ZDataPack();
    return nullptr;
}

} // namespace zmediaregistrations

void registerFileKinds()
{
    using namespace zmediaregistrations;
    // Video and audio share the file item's creator; pre-plans are read by their own reader, so
    // their packs give no item here; sub-programs, monitors and virtual items have no creator of
    // their own. The show gives video and virtual items their file items.
    {
        ZMediaKindInfo kind;
        kind.bit = MT_Video;
        kind.libraryName = QT_TRANSLATE_NOOP("ZMediaManager", "视频");
        kind.itemName = QT_TRANSLATE_NOOP("ZMediaItemBase", "视频文件");
        kind.icon = QString();
        kind.thumbnail = QString();
        kind.entranceIcon = QString();
        kind.tileColour = QColor();
        kind.flags = ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasProperties |
                     ZMediaKindInfo::HasSound | ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::MovingPicture |
                     ZMediaKindInfo::FileBased | ZMediaKindInfo::ShowsFps | ZMediaKindInfo::CarriesSound |
                     ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::ReprobedFromDisk;
        kind.record = nullptr;
        kind.mediaItem = &ZFileMediaItem::fromPack;
        kind.fileItem = nullptr;
        kind.addCommand = nullptr;
        kind.settingsDialog = nullptr;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind;
        kind.bit = MT_Audio;
        kind.libraryName = QT_TRANSLATE_NOOP("ZMediaManager", "音频");
        kind.itemName = QT_TRANSLATE_NOOP("ZMediaItemBase", "音频文件");
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_mp3_bokong.png");
        kind.thumbnail = QStringLiteral("icon_mp3_bokong.png");
        kind.entranceIcon = QString();
        kind.tileColour = QColor();
        kind.flags = ZMediaKindInfo::HasProperties | ZMediaKindInfo::HasSound | ZMediaKindInfo::FileBased |
                     ZMediaKindInfo::CarriesSound | ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::ReprobedFromDisk;
        kind.record = nullptr;
        kind.mediaItem = &ZFileMediaItem::fromPack;
        kind.fileItem = nullptr;
        kind.addCommand = nullptr;
        kind.settingsDialog = nullptr;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind;
        kind.bit = MT_Picture;
        kind.libraryName = QT_TRANSLATE_NOOP("ZMediaManager", "图片");
        kind.itemName = QT_TRANSLATE_NOOP("ZMediaItemBase", "图片文件");
        kind.icon = QString();
        kind.thumbnail = QString();
        kind.entranceIcon = QString();
        kind.tileColour = QColor();
        kind.flags = ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasProperties |
                     ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::FileBased | ZMediaKindInfo::NoNaturalEnd |
                     ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::NoDuration;
        kind.record = &ZImageMediaItem::newRecord;
        kind.mediaItem = &ZImageMediaItem::fromPack;
        kind.fileItem = nullptr;
        kind.addCommand = nullptr;
        kind.settingsDialog = nullptr;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind;
        kind.bit = MT_SubProgram;
        kind.libraryName = QT_TRANSLATE_NOOP("ZMediaManager", "子节目");
        kind.itemName = QT_TRANSLATE_NOOP("ZMediaItemBase", "节目");
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_zijiemu_bokong.png");
        kind.thumbnail = QString();
        kind.entranceIcon = QString();
        kind.tileColour = QColor();
        kind.flags = ZMediaKindInfo::InMediaLibrary;
        kind.record = nullptr;
        kind.mediaItem = nullptr;
        kind.fileItem = nullptr;
        kind.addCommand = nullptr;
        kind.settingsDialog = nullptr;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind;
        kind.bit = MT_Monitor;
        kind.libraryName = QT_TRANSLATE_NOOP("ZMediaManager", "显示器");
        kind.itemName = QT_TRANSLATE_NOOP("ZMediaItemBase", "显示器");
        kind.icon = QString();
        kind.thumbnail = QString();
        kind.entranceIcon = QString();
        kind.tileColour = QColor();
        kind.flags = ZMediaKindInfo::InMediaLibrary;
        kind.record = nullptr;
        kind.mediaItem = nullptr;
        kind.fileItem = nullptr;
        kind.addCommand = nullptr;
        kind.settingsDialog = nullptr;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind;
        kind.bit = MT_PrePlan;
        kind.libraryName = QT_TRANSLATE_NOOP("ZMediaManager", "预案");
        kind.itemName = QT_TRANSLATE_NOOP("ZMediaItemBase", "播放预案");
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_zijiemu_bokong.png");
        kind.thumbnail = QString();
        kind.entranceIcon = QString();
        kind.tileColour = QColor();
        kind.flags = ZMediaKindInfo::NoThumbnail;
        kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_PreplanMediaStru); };
        kind.mediaItem = &releasePack;
        kind.fileItem = nullptr;
        kind.addCommand = nullptr;
        kind.settingsDialog = nullptr;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind;
        kind.bit = MT_Virtual;
        kind.libraryName = "";
        kind.itemName = "";
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_pingmu.png");
        kind.thumbnail = QStringLiteral("icon_pingmu.png");
        kind.entranceIcon = QString();
        kind.tileColour = QColor();
        kind.flags = ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::ScreenPlaceable |
                     ZMediaKindInfo::ShowsFps;
        kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_VirtualMediaStru); };
        kind.mediaItem = nullptr;
        kind.fileItem = nullptr;
        kind.addCommand = nullptr;
        kind.settingsDialog = nullptr;
        ZMediaKinds::registerKind(kind);
    }
}
