#include "model/media/zpictureoptimize.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPixelFormat>
#include <QSaveFile>

#include "model/media/zimagemediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/media/zpicoptimizedeal.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediatypes.h"

namespace zpictureoptimize {
const QString KeyPicturePrePlanGroup = QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}");
constexpr int MissingSource = 6;
constexpr int PictureType = MT_Picture;

bool hasAlpha(QImage::Format format)
{
    return format != QImage::Format_Invalid && QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}
} // namespace zpictureoptimize

ZPictureOptimize::ZPictureOptimize()
{
    autoRelease = true;
    m_pool.setMaxThreadCount(MaxWorkers);
}

ZPictureOptimize::~ZPictureOptimize()
{
    m_pool.clear();
    m_pool.waitForDone(StopWaitMs);
    // The pool's own destruction waits for a job still running
}

void ZPictureOptimize::setDefaultSize(int width, int height)
{
    QMutexLocker lock(&m_sizeMutex);
    m_defaultSize = QSize(width, height);
}

QSize ZPictureOptimize::defaultSize() const
{
    QMutexLocker lock(&m_sizeMutex);
    return m_defaultSize;
}

bool ZPictureOptimize::needsOptimization(const QString &path, int width, int height) const
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    if (file.suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
        return false;
    const QSize target = width == 0 ? defaultSize() : QSize(width, height);
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || zpictureoptimize::hasAlpha(reader.imageFormat()))
        return false;
    return size.width() > target.width() && size.height() > target.height();
}

QStringList ZPictureOptimize::optimizeImage(const QString &path, const QString &resourceId, int width,
                                            int height) const
{
    Q_UNUSED(resourceId)
    if (!needsOptimization(path, width, height))
        return QStringList();
    const QSize defaults = defaultSize();
    const int targetWidth = width == 0 ? defaults.width() : width;
    const int targetHeight = height == 0 ? defaults.height() : height;
    if (targetWidth <= 0 || targetHeight <= 0)
        return QStringList();
    QImageReader reader(path);
    const QImage source = reader.read();
    if (source.isNull())
        return QStringList();
    const float scale = qMin(float(source.width()) / float(targetWidth), float(source.height()) / float(targetHeight));
    const QSize copySize(int(float(source.width()) / scale), int(float(source.height()) / scale));
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString copyPath = cache ? cache->optimizedImagePath(path, QSize(targetWidth, targetHeight)) : QString();
    if (copyPath.isEmpty())
        return QStringList();
    const QImage copy =
        source.scaled(copySize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QSaveFile file(copyPath);
    if (!file.open(QIODevice::WriteOnly))
        return QStringList();
    QImageWriter writer(&file, "jpeg");
    if (!writer.write(copy) || !file.commit())
        return QStringList();
    const QSize written = QImageReader(copyPath).size();
    if (!written.isValid())
        return QStringList();
    return {copyPath, QString::number(written.width()), QString::number(written.height())};
}

void ZPictureOptimize::optimizeOneImage(ZImageMediaItem *item, int width, int height)
{
    if (!item)
        return;
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString copy = cache ? cache->optimizedImagePath(item->sourcePath(), QSize(width, height)) : QString();
    if (!copy.isEmpty() && QFileInfo(copy).isFile()) {
        item->setPictureOpt(true);
        return;
    }
    auto *deal = new ZPicOptimizeDeal(item->sourcePath(), item->guid(), width, height, item->guid());
    connect(deal, &ZPicOptimizeDeal::optimizeFinish, this, &ZPictureOptimize::onOptimizeDealFinish);
    m_pool.start(deal, 0);
}

void ZPictureOptimize::optimizeAllImage(int width, int height)
{
    using namespace zpictureoptimize;
    ZMediaManager *manager = ZMediaManager::instance();
    if (!manager)
        return;
    for (ZMediaItemBase *each : manager->itemsOfTypes(PictureType)) {
        auto *item = dynamic_cast<ZImageMediaItem *>(each);
        if (!item || item->sourceState() == MissingSource)
            continue;
        const ZMediaGroup *group = item->parentGroup();
        if (group && group->guid() == KeyPicturePrePlanGroup)
            continue;
        item->setOptSize(width, height);
        optimizeOneImage(item, width, height);
    }
}

void ZPictureOptimize::cancelOptimize(ZImageMediaItem *item)
{
    if (item && QFileInfo::exists(item->sourcePath()))
        item->setPictureOpt(false);
}

void ZPictureOptimize::cancelImageOptimize()
{
    ZMediaManager *manager = ZMediaManager::instance();
    if (!manager)
        return;
    for (ZMediaItemBase *each : manager->itemsOfTypes(zpictureoptimize::PictureType)) {
        auto *item = dynamic_cast<ZImageMediaItem *>(each);
        if (item && item->isPictureOpt() && QFileInfo::exists(item->sourcePath()))
            item->setPictureOpt(false);
    }
}

void ZPictureOptimize::onOptimizeDealFinish(QStringList result)
{
    if (result.size() != 4)
        return;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *item = registry ? dynamic_cast<ZImageMediaItem *>(registry->find(result.at(3))) : nullptr;
    if (!item)
        return;
    item->info().width = result.at(1).toInt();
    item->info().height = result.at(2).toInt();
    item->setPictureOpt(true);
}
