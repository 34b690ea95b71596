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
        ZMediaKindInfo kind = ZMediaKindInfo::plain(
            MT_Video, QT_TRANSLATE_NOOP("ZMediaManager", "视频"), QT_TRANSLATE_NOOP("ZMediaItemBase", "视频文件"),
            ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasProperties |
                ZMediaKindInfo::HasSound | ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::MovingPicture |
                ZMediaKindInfo::FileBased | ZMediaKindInfo::ShowsFps | ZMediaKindInfo::CarriesSound |
                ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::ReprobedFromDisk | ZMediaKindInfo::BatchDrop |
                ZMediaKindInfo::ProjectCover | ZMediaKindInfo::PlanSound | ZMediaKindInfo::PictureModeStill |
                ZMediaKindInfo::PlainFile | ZMediaKindInfo::FileReplaceable | ZMediaKindInfo::LibrarySettings |
                ZMediaKindInfo::HasFileLocation | ZMediaKindInfo::AspectChoice | ZMediaKindInfo::ListShowsLoading |
                ZMediaKindInfo::ProgressWide | ZMediaKindInfo::ProgressSeekable);
        kind.mediaItem = &ZFileMediaItem::fromPack;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind = ZMediaKindInfo::plain(
            MT_Audio, QT_TRANSLATE_NOOP("ZMediaManager", "音频"), QT_TRANSLATE_NOOP("ZMediaItemBase", "音频文件"),
            ZMediaKindInfo::HasProperties | ZMediaKindInfo::HasSound | ZMediaKindInfo::FileBased |
                ZMediaKindInfo::CarriesSound | ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::ReprobedFromDisk |
                ZMediaKindInfo::PlanSound | ZMediaKindInfo::PlainFile | ZMediaKindInfo::FileReplaceable |
                ZMediaKindInfo::HasFileLocation | ZMediaKindInfo::ListShowsLoading | ZMediaKindInfo::ListPlainThumb |
                ZMediaKindInfo::ProgressSeekable);
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_mp3_bokong.png");
        kind.thumbnail = QStringLiteral("icon_mp3_bokong.png");
        kind.mediaItem = &ZFileMediaItem::fromPack;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind = ZMediaKindInfo::plain(
            MT_Picture, QT_TRANSLATE_NOOP("ZMediaManager", "图片"), QT_TRANSLATE_NOOP("ZMediaItemBase", "图片文件"),
            ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasProperties |
                ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::FileBased | ZMediaKindInfo::NoNaturalEnd |
                ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::NoDuration | ZMediaKindInfo::BatchDrop |
                ZMediaKindInfo::ProjectCover | ZMediaKindInfo::PlainFile | ZMediaKindInfo::FileReplaceable |
                ZMediaKindInfo::HasFileLocation | ZMediaKindInfo::AspectChoice | ZMediaKindInfo::NoSoundOutput |
                ZMediaKindInfo::ListShowsLoading | ZMediaKindInfo::ProgressWide);
        kind.record = &ZImageMediaItem::newRecord;
        kind.mediaItem = &ZImageMediaItem::fromPack;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind =
            ZMediaKindInfo::plain(MT_SubProgram, QT_TRANSLATE_NOOP("ZMediaManager", "子节目"),
                                  QT_TRANSLATE_NOOP("ZMediaItemBase", "节目"), ZMediaKindInfo::InMediaLibrary |
                                      ZMediaKindInfo::AspectChoice);
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_zijiemu_bokong.png");
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind =
            ZMediaKindInfo::plain(MT_Monitor, QT_TRANSLATE_NOOP("ZMediaManager", "显示器"),
                                  QT_TRANSLATE_NOOP("ZMediaItemBase", "显示器"), ZMediaKindInfo::InMediaLibrary |
                                      ZMediaKindInfo::AspectChoice);
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind =
            ZMediaKindInfo::plain(MT_PrePlan, QT_TRANSLATE_NOOP("ZMediaManager", "预案"),
                                  QT_TRANSLATE_NOOP("ZMediaItemBase", "播放预案"), ZMediaKindInfo::NoThumbnail |
                                      ZMediaKindInfo::AspectChoice);
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_zijiemu_bokong.png");
        kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_PreplanMediaStru); };
        kind.mediaItem = &releasePack;
        ZMediaKinds::registerKind(kind);
    }
    {
        ZMediaKindInfo kind = ZMediaKindInfo::plain(MT_Virtual, "", "",
                                                    ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops |
                                                        ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::ShowsFps |
                                                        ZMediaKindInfo::AspectChoice);
        kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_pingmu.png");
        kind.thumbnail = QStringLiteral("icon_pingmu.png");
        kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_VirtualMediaStru); };
        ZMediaKinds::registerKind(kind);
    }
}
