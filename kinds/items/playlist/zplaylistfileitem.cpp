#include "kinds/items/playlist/zplaylistfileitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QTime>

#include "engine/core/izorvaneplaylist.h"
#include "model/show/zaudiomixermanager.h"
#include "base/core/zglobalinitializer.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zshowclock.h"
#include "base/core/zshowengine.h"

void registerPlayListKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_Playlist, QT_TRANSLATE_NOOP("ZMediaManager", "播放列表"), QT_TRANSLATE_NOOP("ZMediaItemBase", "播放列表"),
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasProperties |
            ZMediaKindInfo::HasSound | ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::MovingPicture |
            ZMediaKindInfo::NoThumbnail | ZMediaKindInfo::ShowsFps | ZMediaKindInfo::CarriesSound |
            ZMediaKindInfo::PlanSound | ZMediaKindInfo::PictureModeStill | ZMediaKindInfo::LibraryEditEntry |
            ZMediaKindInfo::AspectChoice | ZMediaKindInfo::ProgressWide | ZMediaKindInfo::ProgressSeekable);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_bofangliebiaoda.png");
    // A play list's pack is read by the play list reader, not made into an item here
    kind.mediaItem = [](ZDataPack) -> ZMediaItemBase * { return nullptr; };
    kind.fileItem = [](const QString &guid, ZMediaItemBase *media) -> ZProgramFileItemBase * {
        return new (std::nothrow) ZPlayListFileItem(guid, media);
    };
    ZMediaKinds::registerKind(kind);
}

ZPlayListFileItem::ZPlayListFileItem(const QString &guid, ZMediaItemBase *media)
    : ZProgramSingleFileItem(guid, media)
{
    (void)m_reserved;
    st_ProgramFileInfoStru *r = &changedRecord();
    r->type = MT_Playlist;
    if (media) {
        const st_MediaInfoStru &info = media->info();
        r->resourceid = info.resourceid;
        r->name = info.name;
        r->width = info.width;
        r->height = info.height;
        r->fAspect = info.aspect;
        r->playtime = info.duration;
    }
    if (auto *playlist = qobject_cast<ZPlayListMediaItem *>(media))
        m_matchSystemTime = playlist->matchingSystemTime();
}

void ZPlayListFileItem::refreshPlayState()
{
    if (coreObj())
        onCoreOpened();
    setOpenedOnce(true);
}

void ZPlayListFileItem::onCoreOpened()
{
    IZorvaneMedia *core = coreObj();
    if (dynamic_cast<IZorvanePlaylist *>(core)) {
        ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(core);
        int32_t status = 0;
        if (ops && ops->GetPlayStatus(&status) >= 0)
            setPlayState(status);
        if (m_matchSystemTime)
            seek(ZShowClock::now().time().msecsSinceStartOfDay(), 0);
    }
    ZProgramSingleFileItem::onCoreOpened();
}

void ZPlayListFileItem::setPlayState(int state)
{
    // A playlist does its own first-open steps: the base must not seek it to 0.
    if (state == PS_OPENED || state > PS_OPEN_FAILED)
        setOpenedOnce(true);
    if (state == PS_SEEK_COMPLETE) {
        ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
        if (!mixer || !mixer->hasItem(this)) {
            const QBitArray channels = soundChannels();
            setSoundCard(soundCard(), false);
            setSoundChannels(channels, false);
        }
    }
    ZProgramSingleFileItem::setPlayState(state);
}

qint64 ZPlayListFileItem::playLength() const
{
    return fileInfo()->playtime;
}

qint64 ZPlayListFileItem::currentPosition() const
{
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(coreObj());
    int64_t position = 0;
    if (!ops || ops->GetCurrentPosition(&position) < 0)
        return 0;
    return position;
}

void ZPlayListFileItem::refreshLabel()
{
    showFrameLabel(fileInfo()->name.left(8), 1, 4, true);
}

int ZPlayListFileItem::entryAt(qint64 time) const
{
    auto *playlist = qobject_cast<ZPlayListMediaItem *>(mediaItem());
    return playlist ? playlist->entryAtTime(time) : 0;
}

qint64 ZPlayListFileItem::timeOfEntry(int index, qint64 offset) const
{
    auto *playlist = qobject_cast<ZPlayListMediaItem *>(mediaItem());
    if (!playlist)
        return 0;
    return playlist->entryStartTime(index, offset);
}
