#include "model/stage/zscreenitem.h"

#include "model/stage/zdeformergemanager.h"
#include "model/rects/zrenderrectbase.h"

ZScreenItem::ZScreenItem(const QString &id, QObject *parent) : ZMonitorItem(id, parent)
{
    m_info->transform = ScreenTransformNone;
    SpecialLayerData none;
    none.repeatCount = -1;
    none.rowCount = -1;
    m_layers.append(none);
}

ZScreenItem::~ZScreenItem()
{
    // No warp data stays keyed to this address
    if (ZDeforMergeManager *warps = ZDeforMergeManager::instance())
        warps->removeWatchData(this);
    m_map.clear();
    m_layers.clear();
}

void ZScreenItem::setInfo(const st_MonitorInfoStru &info)
{
    ZMonitorItem::setInfo(info);
    setTransform(E_ScreenTransformMode(info.transform));
    DeforMergeManagerGetter()->watchDeforMergeTuple(this, info.deformation, info.merge);
    // The output rects take the maps read from the new texts
    if (transform() == ScreenTransformProjection)
        for (ZRenderRectBase *rect : outputRects())
            DeforMergeManagerGetter()->updateMonitorDeforMergeView(this, rect);
    auto shape = LEDSpecialDataFromString(info.spcialShaped);
    m_specialType = shape.second;
    setLEDSpecialData(std::move(shape.first));
    applyDarkCompensate(outputRects());
}

void ZScreenItem::setTransform(E_ScreenTransformMode mode)
{
    ZMonitorItem::setTransform(mode);
    if (mode == ScreenTransformProjection) {
        for (ZRenderRectBase *rect : outputRects())
            DeforMergeManagerGetter()->updateMonitorDeforMergeView(this, rect);
    } else if (mode == ScreenTransformLEDShaped) {
        applyLEDSpecialData(outputRects());
    }
}

void ZScreenItem::applyDarkCompensate(const QList<ZRenderRectBase *> &rects)
{
    const int level = m_info->darkCompensate;
    // level × 2.55 truncated, in whole numbers (2.55 has no exact binary form: 100 must give 255)
    const quint32 v = quint32(qBound(0, int(qint64(level) * 255 / 100), 255));
    const quint32 colour = 0xFF000000u + v * 65536u + v * 256u + v;
    for (ZRenderRectBase *rect : rects)
        rect->setDarkCompensate(level != 0, colour);
}
