#include "model/media/zfilemediaitem.h"

#include <QFileInfo>
#include <QThread>

#include "engine/core/izorvanefile.h"
#include "engine/playback/playbacktypes.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediamanager.h"
#include "base/core/zutility.h"
#include "base/core/iengineaccess.h"
#include "model/media/zmediatypes.h"

namespace zfilemediaitem {
constexpr unsigned long ProbeDelayMs = 10;
constexpr int MissingSource = 6;
} // namespace zfilemediaitem

ZFileMediaItem::ZFileMediaItem(int mediaType, const QString &guid, const QString &path, QObject *parent)
    : ZCoreFileMediaItemBase(mediaType, guid, QString(), parent)
{
    info().path = path;
    // A file changed since it was cached gets a new key and loses its stale pictures
    if (ZMD5CacheManager *cache = ZMD5CacheManager::instance()) {
        st_FileCacheInfoStru entry;
        cache->refreshEntry(path, entry);
    }
    applyKindLook();
    const QFileInfo file(path);
    info().name = file.fileName();
    info().size = file.size();
    setInitState(2);
}

ZFileMediaItem::ZFileMediaItem(const st_MediaInfoStru &record, QObject *parent)
    : ZCoreFileMediaItemBase(record.type, record.resourceid, QString(), parent)
{
    st_MediaInfoStru &own = info();
    own.path = record.path;
    own.size = record.size;
    own.interLacedMode = record.interLacedMode;
    own.iVideoNum = record.iVideoNum;
    own.bHdrToSdr = record.bHdrToSdr;
    if (record.type == MT_Video || record.type == MT_Picture) {
        own.width = record.width;
        own.height = record.height;
    }
    if (record.type == MT_Video)
        own.duration = record.duration;
    applyKindLook();
    // The text after the last '/', as QFileInfo::fileName gives it, without making one
    own.name = record.path.mid(record.path.lastIndexOf(QLatin1Char('/')) + 1);
}

void ZFileMediaItem::applyKindLook()
{
    switch (mediaType()) {
    case MT_Video:
        setMimeText(QStringLiteral("zmedia/video"));
        setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_mv.png"));
        setColor(QColor(0, 0, 0, 255));
        break;
    case MT_Audio:
        setMimeText(QStringLiteral("zmedia/audio"));
        setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_mp3.png"));
        setColor(QColor(101, 179, 233, 255));
        break;
    case MT_Picture:
        setMimeText(QStringLiteral("zmedia/picture"));
        setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_jpg.png"));
        setColor(QColor(0, 0, 0, 255));
        break;
    default:
        break;
    }
}

ZFileMediaItem *ZFileMediaItem::createForFile(ZMediaGroup *group, const QString &guid, int mediaType,
                                              const QString &path, qint64 size)
{
    auto *item = new ZFileMediaItem(mediaType, guid, path);
    item->info().size = size < 0 ? QFileInfo(path).size() : size;
    item->rename(QFileInfo(path).fileName(), false);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZFileMediaItem::fromPack(ZDataPack pack)
{
    // The whole record: the item keeps the operator's own settings of it (deinterlacing, HDR to
    // SDR, the video stream) and the last probe's size and length until it is probed again
    st_MediaInfoStru record;
    record.unpack(pack);
    pack = ZDataPack();
    return new ZFileMediaItem(record);
}

void ZFileMediaItem::videoSize(int &width, int &height) const
{
    width = info().width;
    height = info().height;
}

bool ZFileMediaItem::initMedia()
{
    QThread::msleep(zfilemediaitem::ProbeDelayMs);
    st_MediaInfoStru &record = info();
    if (!QFileInfo::exists(record.path)) {
        setSourceState(zfilemediaitem::MissingSource);
        return true;
    }
    FILE_INFO probed{};
    IEngineAccess *loader = activeEngineAccess();
    const bool read = loader && loader->getFileInfo(record.path, &probed) != 0;
    if (read) {
        record.duration = probed.duration;
        if (probed.videoCount > 0) {
            const FILE_VIDEO_INFO &video = probed.video[0];
            if (video.codecName)
                record.formatText = QString::fromUtf16(video.codecName);
            record.width = video.width;
            record.height = video.height;
            record.aspect = video.sampleAspectRatio < 0.001f ? 1.0f : video.sampleAspectRatio;
        }
        record.iVideoNum = 0;
        record.iSoundChannelNum = probed.audioCount > 0 ? probed.audio[0].channels : 0;
        releaseMediaFileInfo(probed, loader);
    }
    if (record.type == MT_Audio) {
        record.width = 0;
        record.height = 0;
    } else if (record.type == MT_Picture) {
        record.duration = 60000;
    }
    // A probe that could not read the file leaves an open that failed meanwhile failed
    if (!read && initState() == 4)
        return true;
    setInitState(3);
    return true;
}

long ZFileMediaItem::openCore(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    return openFileObject(file, info().path);
}

void ZFileMediaItem::updateFromPack(const ZDataPack &pack)
{
    const int type = pack.value(QStringLiteral("type")).toInt();
    st_MediaInfoStru stored;
    stored.unpack(pack);
    st_MediaInfoStru &record = info();
    if (type == 1 && (stored.interLacedMode != record.interLacedMode || stored.bHdrToSdr != record.bHdrToSdr)) {
        setInterlacedMode(stored.interLacedMode);
        setHdrToSdr(stored.bHdrToSdr);
    }
    if (stored.name != record.name)
        rename(stored.name, true);
    if (stored.path != record.path) {
        ZMediaManager *manager = ZMediaManager::instance();
        if (manager)
            manager->unwatchMediaFile(record.path);
        record.path = stored.path;
        if (manager)
            manager->watchMediaFile(record.path);
        if (!QFileInfo::exists(record.path))
            setSourceState(zfilemediaitem::MissingSource);
    }
}

void ZFileMediaItem::setInterlacedMode(int mode)
{
    info().interLacedMode = mode;
    // Objects made from now on take it when they are made; the open ones get it here.
    for (IZorvaneMedia *core : cores()) {
        if (core)
            core->SetVideoRenderOption(mode);
    }
}

void ZFileMediaItem::setHdrToSdr(bool on)
{
    info().bHdrToSdr = on;
    for (ZCoreMediaUser *holder : allCoreUsers())
        holder->applyHdrToSdr(on);
}
