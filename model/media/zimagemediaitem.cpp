#include "model/media/zimagemediaitem.h"

#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include "engine/core/izorvanefile.h"
#include "engine/playback/playbacktypes.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediagroup.h"
#include "base/core/zmsgengine.h"
#include "model/media/zpictureoptimize.h"
#include "base/core/zutility.h"
#include "base/core/iengineaccess.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zimagemediaitem {
constexpr unsigned long ProbeDelayMs = 10;
constexpr int MissingSource = 6;
constexpr int InitFailed = 4;
constexpr int InitDone = 3;
} // namespace zimagemediaitem

ZImageMediaItem::ZImageMediaItem(const QString &guid, const QString &path, QObject *parent)
    : ZFileMediaItem(4, guid, path, parent)
{
    bindRecord();
}

ZImageMediaItem::ZImageMediaItem(const st_MediaInfoStru &record, QObject *parent) : ZFileMediaItem(record, parent)
{
    bindRecord();
}

void ZImageMediaItem::bindRecord()
{
    // The base made the record of type 4 through the registered creator
    m_record = std::dynamic_pointer_cast<st_ImageMediaStru>(infoPtr());
    if (!m_record) {
        qWarning("ZImageMediaItem: no picture record registered; the optimisation keys stay unstored");
        m_record = std::make_shared<st_ImageMediaStru>();
    }
}

QSharedPointer<st_MediaInfoStru> ZImageMediaItem::newRecord()
{
    return QSharedPointer<st_MediaInfoStru>(new st_ImageMediaStru);
}

void ZImageMediaItem::setOptSize(int width, int height)
{
    m_record->optWidth = width;
    m_record->optHeight = height;
}

ZImageMediaItem *ZImageMediaItem::create(ZMediaGroup *group, const QString &guid, const QString &path, qint64 size)
{
    auto *item = new ZImageMediaItem(guid, path);
    ZConfiger *config = ZConfiger::instance();
    ZPictureOptimize *optimizer = ZPictureOptimize::instance();
    if (config && optimizer && config->getConfigBool(QStringLiteral("ImageOptimize"))
        && optimizer->needsOptimization(path, 0, 0)) {
        item->storePictureOpt(true);
        const QSize target = optimizer->defaultSize();
        item->optimize(target.width(), target.height());
    }
    item->info().size = size < 0 ? QFileInfo(path).size() : size;
    item->rename(QFileInfo(path).fileName(), false);
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZImageMediaItem::fromPack(ZDataPack pack)
{
    st_ImageMediaStru record;
    record.unpack(pack);
    record.type = 4;
    pack = ZDataPack();
    auto *item = new ZImageMediaItem(record);
    if (record.optWidth > 0 && record.optHeight > 0)
        item->setOptSize(record.optWidth, record.optHeight);
    item->storePictureOpt(record.bPictureOpt);
    // A stored optimised picture whose copy is gone makes it again
    if (item->isPictureOpt() && QFileInfo::exists(item->sourcePath()) && !QFileInfo(item->optimizedPath()).isFile())
        item->optimize(item->optSize().width(), item->optSize().height());
    return item;
}

void ZImageMediaItem::optimize(int width, int height)
{
    // What the one-picture optimisation command does when switched on
    setOptSize(width, height);
    if (ZPictureOptimize *optimizer = ZPictureOptimize::instance())
        optimizer->optimizeOneImage(this, width, height);
}

QString ZImageMediaItem::optimizedPath() const
{
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    return cache ? cache->optimizedImagePath(sourcePath(), optSize()) : QString();
}

QString ZImageMediaItem::pathInUse() const
{
    if (isPictureOpt()) {
        const QString copy = optimizedPath();
        if (!copy.isEmpty() && QFileInfo(copy).isFile())
            return copy;
    }
    return sourcePath();
}

void ZImageMediaItem::readPictureSize(const QString &path)
{
    // The header alone gives the size; a FIFO or a device is never opened (it would hold the thread)
    if (!QFileInfo(path).isFile())
        return;
    const QSize size = QImageReader(path).size();
    if (size.width() > 0)
        info().width = size.width();
    if (size.height() > 0)
        info().height = size.height();
}

void ZImageMediaItem::setPictureOpt(bool on)
{
    storePictureOpt(on);
    readPictureSize(on ? optimizedPath() : sourcePath());
    zmsg::post<ZMsg::PictureOptChanged>(nullptr, this, true);
    emit pitureOptChangeSignal(on);
}

bool ZImageMediaItem::initMedia()
{
    using namespace zimagemediaitem;
    QThread::msleep(ProbeDelayMs);
    const bool optimised = isPictureOpt();
    const QString copy = optimised ? optimizedPath() : QString();
    const bool copyThere = !copy.isEmpty() && QFileInfo(copy).isFile();
    if (!copyThere && !QFileInfo::exists(sourcePath())) {
        setSourceState(MissingSource);
        setInitState(InitFailed);
        return true;
    }
    zmsg::post<ZMsg::PictureOptChanged>(nullptr, this, true);
    st_MediaInfoStru &record = info();
    FILE_INFO probed{};
    IEngineAccess *loader = activeEngineAccess();
    if (loader && loader->getFileInfo(copyThere ? copy : sourcePath(), &probed) != 0) {
        if (probed.videoCount > 0) {
            const FILE_VIDEO_INFO &video = probed.video[0];
            if (video.codecName)
                record.formatText = QString::fromUtf16(video.codecName);
            if (!optimised && video.width != 0)
                record.width = video.width;
            if (!optimised && video.height != 0)
                record.height = video.height;
            record.aspect = video.sampleAspectRatio < 0.001f ? 1.0f : video.sampleAspectRatio;
        }
        releaseMediaFileInfo(probed, loader);
    }
    record.duration = 60000;
    setInitState(InitDone);
    return true;
}

long ZImageMediaItem::openCore(IZorvaneMedia *core)
{
    return openFileObject(dynamic_cast<IZorvaneFile *>(core), pathInUse());
}

void ZImageMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZFileMediaItem::updateFromPack(pack);
    st_ImageMediaStru stored;
    stored.unpack(pack);
    const bool on = pack.contains(QStringLiteral("bPictureOpt")) ? stored.bPictureOpt : isPictureOpt();
    const int width = pack.contains(QStringLiteral("optWidth")) ? stored.optWidth : m_record->optWidth;
    const int height = pack.contains(QStringLiteral("optHeight")) ? stored.optHeight : m_record->optHeight;
    if (on == isPictureOpt() && QSize(width, height) == optSize())
        return;
    if (!on) {
        setPictureOpt(false);
        return;
    }
    storePictureOpt(true);
    if (width > 0 && height > 0)
        setOptSize(width, height);
    if (QFileInfo(optimizedPath()).isFile() || !QFileInfo::exists(sourcePath()))
        setPictureOpt(true);
    else
        optimize(m_record->optWidth, m_record->optHeight);
}
