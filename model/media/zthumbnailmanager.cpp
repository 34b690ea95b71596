#include "model/media/zthumbnailmanager.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <atomic>
#include <memory>

#include "platform/zconfig/zconfiger.h"
#include "model/media/zcorefilemediaitembase.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zimagemediaitem.h"
#include "base/core/zinvokerhelper.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/common/zthreadpool.h"
#include "base/core/iengineaccess.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediatypes.h"

namespace zthumbnailmanager {
constexpr int WaitStepMs = 50;

// Raised when the project closes or the manager goes: a running job stops waiting and delivers
// nothing.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// A path that begins with "_" is taken relative to the current folder.
QString preparedPath(const QString &path)
{
    if (path.startsWith(QLatin1Char('_')))
        return QDir::currentPath() + QLatin1Char('/') + path;
    return path;
}

// A picture file read at thumbnail size (the scaled read decodes only what it needs); false when
// the file is not a regular file holding a picture that can be read.
bool readScaledPicture(const QString &path, QImage &image)
{
    // Opening a FIFO waits for a writer for good, a device never ends
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    const QSize size = reader.size();
    const QSize box(ZThumbnailManager::ThumbnailWidth, ZThumbnailManager::ThumbnailHeight);
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage read = reader.read();
    if (read.isNull())
        return false;
    if (read.width() > box.width() || read.height() > box.height())
        read = read.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = read.convertToFormat(QImage::Format_RGB32);
    return true;
}

// Written beside and renamed into place, so a reader never sees half a file.
void saveThumbnail(const QImage &image, const QString &target)
{
    if (target.isEmpty())
        return;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QImageWriter writer(&file, "jpeg");
    if (writer.write(image))
        file.commit();
    else
        file.cancelWriting();
}

// Hands the picture to the main thread, where the item is found again by its GUID.
void deliver(const QPointer<ZThumbnailManager> &manager, const QString &guid, const QImage &image)
{
    InvokerHelper *invoker = InvokerHelper::instance();
    if (!invoker)
        return;
    invoker->execute([manager, guid, image]() {
        ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
        if (!manager || !registry)
            return;
        if (auto *item = dynamic_cast<ZMediaItemBase *>(registry->find(guid)))
            emit manager->getMeidaImageDone(item, image);
    });
}

void runPictureJob(const QPointer<ZThumbnailManager> &manager, const QString &guid, const QString &path)
{
    const QString source = preparedPath(path);
    QImage image;
    if (!readScaledPicture(source, image))
        return;
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    saveThumbnail(image, cache ? cache->thumbnailPath(source) : QString());
    deliver(manager, guid, image);
}

void runFrameJob(const QPointer<ZThumbnailManager> &manager, const QString &guid, const QString &path)
{
    QImage image(path);
    if (!image.isNull()) {
        image = image.scaled(ZThumbnailManager::ThumbnailWidth, ZThumbnailManager::ThumbnailHeight, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
        ZMD5CacheManager *cache = ZMD5CacheManager::instance();
        saveThumbnail(image, cache ? cache->thumbnailPath(path) : QString());
    }
    // An unreadable frame delivers its empty picture all the same
    deliver(manager, guid, image);
}

void runVideoJob(const QPointer<ZThumbnailManager> &manager, const QString &guid, const QString &path, int timeoutMs,
                 const CancelFlag &cancelled)
{
    if (cancelled->load())
        return;
    const QString source = preparedPath(path);
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString target = cache ? cache->thumbnailPath(source) : QString();
    QImage image;
    if (readScaledPicture(source, image)) {
        saveThumbnail(image, target);
        deliver(manager, guid, image);
        return;
    }
    if (target.isEmpty())
        return;
    // The snapshot's own answer is not used: only the file decides.
    int saved = 0;
    if (IEngineAccess *loader = activeEngineAccess()) {
        saved = loader->saveVideoSnapshot(source, ZThumbnailManager::SnapshotTimeMs, ZThumbnailManager::ThumbnailWidth,
                                          ZThumbnailManager::ThumbnailHeight, target);
    }
    if (cancelled->load()) {
        // A program killed while writing may leave half a picture in the cache
        if (!saved)
            QFile::remove(target);
        return;
    }
    int remaining = timeoutMs;
    while (remaining > 0 && !cancelled->load() && !QFileInfo::exists(target)) {
        QThread::msleep(WaitStepMs);
        remaining -= WaitStepMs;
    }
    if (!cancelled->load() && QFileInfo::exists(target) && image.load(target))
        deliver(manager, guid, image);
}
} // namespace zthumbnailmanager

ZThumbnailManager::ZThumbnailManager() : m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    autoRelease = true;
    qRegisterMetaType<ZMediaItemBase *>("ZMediaItemBase*");
    m_pool = new ZThreadPool(MaxWorkers, this);
    ZMD5CacheManager::instance();
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectClosed);
}

ZThumbnailManager::~ZThumbnailManager()
{
    cancelJobs();
    m_pool->waitForDone();
    delete m_pool;
    m_pool = nullptr;
}

void ZThumbnailManager::customEvent(QEvent *event)
{
    if (int(event->type()) == ZMsg::ProjectClosed)
        cancelJobs();
}

void ZThumbnailManager::cancelJobs()
{
    m_pool->clear();
    // The running jobs see the raised flag; the next ones get a fresh one
    m_cancelled->store(true);
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    if (IEngineAccess *loader = activeEngineAccess())
        loader->cancelVideoSnapshots();
}

int ZThumbnailManager::queuedJobs() const
{
    return m_pool->queuedCount();
}

int ZThumbnailManager::runningJobs() const
{
    return m_pool->runningCount();
}

void ZThumbnailManager::requestThumbnail(ZMediaItemBase *item)
{
    using namespace zthumbnailmanager;
    if (!item)
        return;
    QImage image;
    bool sourceFound = false;
    if (cachedThumbnail(item, image, &sourceFound)) {
        emit getMeidaImageDone(item, image);
        return;
    }
    const int type = item->mediaType();
    const QString guid = item->guid();
    if (type == MT_Video) {
        // A job on a file that is not there finds nothing to read (a project opened away from its
        // media names thousands): none is started. The cache's look at the file tells.
        if (sourceFound) {
            ZConfiger *config = ZConfiger::instance();
            const int timeoutMs = config ? config->getConfigInt(QStringLiteral("ThumLoadTimeout")) : 0;
            queueVideoJob(guid, item->path(), timeoutMs);
        }
    } else if (type == MT_Picture) {
        auto *picture = dynamic_cast<ZImageMediaItem *>(item);
        if (!picture)
            return;
        QString source;
        if (QFileInfo::exists(picture->sourcePath())) {
            source = picture->sourcePath();
        } else if (picture->isPictureOpt()) {
            const QString copy = picture->optimizedPath();
            if (!copy.isEmpty() && QFileInfo(copy).isFile())
                source = copy;
        }
        if (!source.isEmpty())
            queuePictureJob(guid, source);
    } else if (type == MT_ImageSequence) {
        QString first;
        item->pictureSequenceFirstFrame(&first);
        if (!first.isEmpty())
            queueFrameJob(guid, first);
    }
}

void ZThumbnailManager::queueFrameJob(const QString &guid, const QString &path)
{
    const QPointer<ZThumbnailManager> self(this);
    m_pool->addTask([self, guid, path]() { zthumbnailmanager::runFrameJob(self, guid, path); });
}

void ZThumbnailManager::queuePictureJob(const QString &guid, const QString &path)
{
    const QPointer<ZThumbnailManager> self(this);
    m_pool->addTask([self, guid, path]() { zthumbnailmanager::runPictureJob(self, guid, path); });
}

void ZThumbnailManager::queueVideoJob(const QString &guid, const QString &path, int timeoutMs)
{
    const QPointer<ZThumbnailManager> self(this);
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    m_pool->addTask([self, guid, path, timeoutMs, cancelled]() {
        zthumbnailmanager::runVideoJob(self, guid, path, timeoutMs, cancelled);
    });
}

bool ZThumbnailManager::loadIcon(int mediaType, QImage &image)
{
    const QString icon = ZMediaKinds::typeIcon(mediaType);
    if (icon.isEmpty())
        return true;
    if (!image.load(icon)) {
        qDebug() << QStringLiteral("Load thumbnail: [%1] failed!").arg(icon);
        image = QImage();
    }
    return true;
}

bool ZThumbnailManager::cachedThumbnail(ZMediaItemBase *item, QImage &image, bool *sourceFound)
{
    using namespace zthumbnailmanager;
    if (!item)
        return false;
    const int type = item->mediaType();
    switch (type) {
    case MT_Video:
    case MT_Picture:
        return loadCachedThumbnail(item->path(), image, sourceFound);
    case MT_ImageSequence:
        if (QString first; item->pictureSequenceFirstFrame(&first))
            return !first.isEmpty() && loadCachedThumbnail(first, image);
        return loadIcon(type, image);
    case MT_WebPage:
        image = item->thumbnail().toImage();
        return true;
    case MT_PrePlan:
        image = item->thumbnail().toImage();
        if (image.isNull())
            loadIcon(MT_PrePlan, image);
        return true;
    case MT_Entrance:
        // The icon of the kind the entrance makes
        return loadIcon(ZEntranceMeidaItem::displayType(item), image);
    default:
        // Image sequences without their item kind take the icon like every other type
        return loadIcon(type, image);
    }
}

bool ZThumbnailManager::loadCachedThumbnail(const QString &sourcePath, QImage &image, bool *sourceFound)
{
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString source = zthumbnailmanager::preparedPath(sourcePath);
    if (!cache && sourceFound)
        *sourceFound = QFileInfo::exists(source);
    const QString path = cache ? cache->thumbnailPath(source, sourceFound) : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return image.load(path);
}

QString ZThumbnailManager::thumbnailPathOf(ZCoreFileMediaItemBase *item)
{
    using namespace zthumbnailmanager;
    if (!item)
        return QString();
    const int type = item->mediaType();
    if (type == MT_Video || type == MT_Picture || type == MT_ImageSequence) {
        QString source = item->path();
        if (type == MT_ImageSequence) {
            source.clear();
            item->pictureSequenceFirstFrame(&source);
            if (source.isEmpty())
                return QString();
        }
        ZMD5CacheManager *cache = ZMD5CacheManager::instance();
        return cache ? cache->thumbnailPath(source) : QString();
    }
    return ZMediaKinds::thumbnailFileOfType(type, ZConfiger::getApplicationInstallPath());
}

QImage ZThumbnailManager::makeOverviewImage(const QVector<QImage> &pictures, int gap)
{
    const int n = pictures.size();
    if (n == 0)
        return QImage();
    // Cells of each count, in picture order; counts above 9 use the first nine.
    static const QVector<QVector<QPoint>> layouts = {
        {{225, 130}},
        {{0, 130}, {450, 130}},
        {{225, 0}, {0, 260}, {450, 260}},
        {{0, 0}, {450, 0}, {0, 260}, {450, 260}},
        {{150, 86}, {450, 86}, {0, 259}, {300, 259}, {600, 259}},
        {{0, 86}, {300, 86}, {600, 86}, {0, 259}, {300, 259}, {600, 259}},
        {{300, 0}, {0, 173}, {300, 173}, {600, 173}, {0, 346}, {300, 346}, {600, 346}},
        {{150, 0}, {450, 0}, {0, 173}, {300, 173}, {600, 173}, {0, 346}, {300, 346}, {600, 346}},
        {{0, 0}, {300, 0}, {600, 0}, {0, 173}, {300, 173}, {600, 173}, {0, 346}, {300, 346}, {600, 346}},
    };
    const int count = qMin(n, 9);
    const QSize cell = count <= 4 ? QSize(450 - gap, 260 - gap) : QSize(300 - gap, 173 - gap);
    QImage overview(OverviewWidth, OverviewHeight, QImage::Format_ARGB32);
    overview.fill(QColor(11, 11, 12, 255));
    QPainter painter(&overview);
    const QVector<QPoint> &cells = layouts.at(count - 1);
    for (int i = 0; i < count; ++i)
        painter.drawImage(QRect(cells.at(i), cell), pictures.at(i));
    painter.end();
    return overview;
}
