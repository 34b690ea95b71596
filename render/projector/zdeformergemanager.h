#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QString>

#include "../../engine/render/memoryimageinfo.h"
#include "reelboxtypes.h"
#include "zinstance.h"

class IZorvaneFile;
class ZDeforMergePage;
class ZMonitorItem;
class ZRenderImageMaker;
class ZRenderRectBase;

// A warp or blend map as the engine takes it; empty when the item has none.
struct ZV_EXPORT ZDeforMergeImage
{
    QByteArray pixels;
    qint32 width = 0;
    qint32 height = 0;
    // Bytes per row; 0 = width x 8 (two floats a texel)
    qint32 rowSize = 0;

    bool hasData() const { return !pixels.isEmpty() && width > 0 && height > 0; }
    // The engine's view of the map (pointing into pixels).
    MEMORY_IMAGE_INFO imageInfo() const;
};

// The warp and blend of one monitor or screen: the record's texts and the maps made from them.
struct ZV_EXPORT ZDeforMergeData
{
    QString warpText;
    QString blendText;
    ZDeforMergeImage warp;
    // Where on the output the warp applies
    PointRect warpDestination{};
    ZDeforMergeImage blend;
};

// The per-monitor warp and blend manager.
class ZV_EXPORT ZDeforMergeManager : public QObject, public Instance<ZDeforMergeManager>
{
    Q_OBJECT
    friend class Instance<ZDeforMergeManager>;

public:
    // The image maker bound to the engine file on the editor-window side; empty when none. Any thread.
    QSharedPointer<ZRenderImageMaker> renderWinCoreMaker(IZorvaneFile *file) const;
    // The same on the output side.
    QSharedPointer<ZRenderImageMaker> renderOutputCoreMaker(IZorvaneFile *file) const;

    // Binds a maker to an engine file (a null maker unbinds).
    void setWinCoreMaker(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker);
    void setOutputCoreMaker(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker);

    // Warp and blend of monitors and screens. Main thread; the data under the manager's lock.
    // Watches the item with the record's texts: maps made for other texts are dropped.
    void watchDeforMergeTuple(ZMonitorItem *item, const QString &warpText, const QString &blendText);
    // The maps of the item (made by the warp and blend editor) and where the warp applies.
    void setDeforMergeMaps(ZMonitorItem *item, const ZDeforMergeImage &warp, const PointRect &warpDestination,
                           const ZDeforMergeImage &blend);
    // The item's maps and warp destination; empty images (and the destination given) when it has
    // none. False for an item not watched.
    bool getDeforMergeData(ZMonitorItem *item, ZDeforMergeImage &warp, const PointRect &destination,
                           PointRect &warpDestination, ZDeforMergeImage &blend) const;
    bool isWatched(ZMonitorItem *item) const;
    // Stops watching the item: its entry and its open pages go.
    void removeWatchData(ZMonitorItem *item);
    // With the item's transform 2: warp and blend on the rect, with the item's maps and warp
    // destination. Otherwise nothing.
    void updateMonitorDeforMergeView(ZMonitorItem *item, ZRenderRectBase *rect);
    // Hands the item's warp destination again to each of its output rects.
    void updateMonitorDstRect(ZMonitorItem *item);
    // The open warp and blend page of each item, changed in place by the caller.
    QMap<ZMonitorItem *, QPointer<ZDeforMergePage>> &getPageMap() { return m_pages; }

private:
    ZDeforMergeManager();

    QHash<IZorvaneFile *, QSharedPointer<ZRenderImageMaker>> m_winMakers;
    QHash<IZorvaneFile *, QSharedPointer<ZRenderImageMaker>> m_outputMakers;
    mutable QMutex m_mutex;
    QHash<ZMonitorItem *, ZDeforMergeData> m_data;
    mutable QReadWriteLock m_dataLock;
    QMap<ZMonitorItem *, QPointer<ZDeforMergePage>> m_pages;
};

// The warp and blend manager, made on first use.
ZV_EXPORT ZDeforMergeManager *DeforMergeManagerGetter();
