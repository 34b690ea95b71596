#include "zdeformergemanager.h"

#include "zdeformergepage.h"
#include "zmonitoritem.h"
#include "zrenderimagemaker.h"
#include "zrenderrectbase.h"

MEMORY_IMAGE_INFO ZDeforMergeImage::imageInfo() const
{
    MEMORY_IMAGE_INFO info{};
    info.pixels = reinterpret_cast<const uint8_t *>(pixels.constData());
    info.width = width;
    info.height = height;
    info.rowSize = rowSize > 0 ? rowSize : width * 8;
    return info;
}

ZDeforMergeManager::ZDeforMergeManager()
{
    autoRelease = true;
}

void ZDeforMergeManager::watchDeforMergeTuple(ZMonitorItem *item, const QString &warpText, const QString &blendText)
{
    if (!item)
        return;
    QWriteLocker lock(&m_dataLock);
    ZDeforMergeData &data = m_data[item];
    if (data.warpText != warpText) {
        data.warpText = warpText;
        data.warp = ZDeforMergeImage();
        data.warpDestination = PointRect{};
    }
    if (data.blendText != blendText) {
        data.blendText = blendText;
        data.blend = ZDeforMergeImage();
    }
}

void ZDeforMergeManager::setDeforMergeMaps(ZMonitorItem *item, const ZDeforMergeImage &warp,
                                           const PointRect &warpDestination, const ZDeforMergeImage &blend)
{
    if (!item)
        return;
    QWriteLocker lock(&m_dataLock);
    ZDeforMergeData &data = m_data[item];
    data.warp = warp;
    data.warpDestination = warpDestination;
    data.blend = blend;
}

bool ZDeforMergeManager::getDeforMergeData(ZMonitorItem *item, ZDeforMergeImage &warp, const PointRect &destination,
                                           PointRect &warpDestination, ZDeforMergeImage &blend) const
{
    QReadLocker lock(&m_dataLock);
    const auto found = m_data.constFind(item);
    if (found == m_data.constEnd()) {
        warp = ZDeforMergeImage();
        blend = ZDeforMergeImage();
        warpDestination = destination;
        return false;
    }
    warp = found->warp;
    blend = found->blend;
    warpDestination = found->warp.hasData() ? found->warpDestination : destination;
    return true;
}

bool ZDeforMergeManager::isWatched(ZMonitorItem *item) const
{
    QReadLocker lock(&m_dataLock);
    return m_data.contains(item);
}

void ZDeforMergeManager::removeWatchData(ZMonitorItem *item)
{
    {
        QWriteLocker lock(&m_dataLock);
        m_data.remove(item);
    }
    const QPointer<ZDeforMergePage> page = m_pages.take(item);
    delete page.data();
}

void ZDeforMergeManager::updateMonitorDeforMergeView(ZMonitorItem *item, ZRenderRectBase *rect)
{
    if (!item || !rect || item->transform() != 2)
        return;
    ZDeforMergeImage warp;
    ZDeforMergeImage blend;
    PointRect warpDestination{};
    getDeforMergeData(item, warp, rect->info().dstRect, warpDestination, blend);
    rect->setDeforMergeEnable(true);
    if (warp.hasData()) {
        rect->setDeforMapImage(warp.imageInfo());
        rect->setDeforMapDstRect(warpDestination);
    }
    if (blend.hasData())
        rect->setMergeMapImage(blend.imageInfo());
}

void ZDeforMergeManager::updateMonitorDstRect(ZMonitorItem *item)
{
    if (!item)
        return;
    PointRect warpDestination{};
    {
        QReadLocker lock(&m_dataLock);
        const auto found = m_data.constFind(item);
        if (found == m_data.constEnd() || !found->warp.hasData())
            return;
        warpDestination = found->warpDestination;
    }
    for (ZRenderRectBase *rect : item->getRenderRectList([](ZRenderRectBase *r) { return r->info().mode == 4; }))
        rect->setDeforMapDstRect(warpDestination);
}

QSharedPointer<ZRenderImageMaker> ZDeforMergeManager::renderWinCoreMaker(IZorvaneFile *file) const
{
    QMutexLocker lock(&m_mutex);
    return m_winMakers.value(file);
}

QSharedPointer<ZRenderImageMaker> ZDeforMergeManager::renderOutputCoreMaker(IZorvaneFile *file) const
{
    QMutexLocker lock(&m_mutex);
    return m_outputMakers.value(file);
}

void ZDeforMergeManager::setWinCoreMaker(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker)
{
    QMutexLocker lock(&m_mutex);
    if (maker)
        m_winMakers.insert(file, maker);
    else
        m_winMakers.remove(file);
}

void ZDeforMergeManager::setOutputCoreMaker(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker)
{
    QMutexLocker lock(&m_mutex);
    if (maker)
        m_outputMakers.insert(file, maker);
    else
        m_outputMakers.remove(file);
}

ZDeforMergeManager *DeforMergeManagerGetter()
{
    return ZDeforMergeManager::instance();
}
