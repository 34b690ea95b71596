#pragma once

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>

#include "engine/core/memoryimageinfo.h"
#include "engine/core/reelboxtypes.h"
#include "base/core/zinstance.h"

class CColorAdjust;
class CImageWarp;
class IZorvaneFile;
class ZMonitorItem;
class ZRenderImageMaker;
class ZRenderRectBase;

// The warp and the blend of each output monitor or screen, their stored streams ("deformation"
// and "merge" of the monitor record, and the content of ".map" files), the maps they hand to a
// screen's output rects, the registries through which the engine finds the editor's image makers
// and the map of open editor pages. Main thread, except the two maker lookups (engine threads).
class ZV_EXPORT ZDeforMergeManager : public QObject, public Instance<ZDeforMergeManager>
{
    Q_OBJECT
    friend class Instance<ZDeforMergeManager>;

public:
    static constexpr qint32 StreamVersion = 1001;
    // Longest stream text read; longer outside input is refused.
    static constexpr int MaxStreamText = 16 * 1024 * 1024;

    ~ZDeforMergeManager() override;

    // A warp from its stream text; null for an empty, oversized, damaged or unknown stream.
    static std::shared_ptr<CImageWarp> createDeforByStream(const QString &text);
    // A blend object from its stream text, recording the monitor's blend size; null as above and
    // when the stream's size differs from its record's.
    std::shared_ptr<CColorAdjust> createMergeByStream(const QString &text, ZMonitorItem *monitor);
    // The stream text of the monitor's warp or blend object; empty when it has none.
    QString getDeforStream(ZMonitorItem *monitor) const;
    QString getMergeStream(ZMonitorItem *monitor) const;
    // The stream text of a warp object (what getDeforStream writes); empty for null.
    static QString deforStreamOf(CImageWarp *warp);
    // The stream text of a blend object at its own image size; empty for null.
    static QString mergeStreamOf(CColorAdjust *blend);
    // The recorded blend size, else 1920 x 1080.
    QSize getMergeSize(ZMonitorItem *monitor) const;
    // Records the monitor record's width and height (truncated) as its blend size.
    void watchMergeSize(ZMonitorItem *monitor);

    // Replaces the monitor's entry by these objects and writes both streams into its record.
    void watchDeforMergeTuple(ZMonitorItem *monitor, const std::shared_ptr<CImageWarp> &warp,
                              const std::shared_ptr<CColorAdjust> &blend);
    // Replaces the monitor's entry by the objects read from the record's texts (record unchanged).
    // Texts equal to the entry's current streams keep its objects.
    void watchDeforMergeTuple(ZMonitorItem *monitor, const QString &warpText, const QString &blendText);
    // Has every open page hand its objects over (streams written into the records), so that a
    // pack built next holds what the pages show. Main thread.
    void commitOpenPages();
    // Makes the warp the monitor's entry's (record unchanged; nothing without an entry): a page
    // that replaced its warp object (kind change, import) is what the stage shows from then on.
    void useEditedWarp(ZMonitorItem *monitor, const std::shared_ptr<CImageWarp> &warp);
    // Removes the monitor's entry and blend size, after deleting its open page.
    void removeWatchData(ZMonitorItem *monitor);
    bool isWatched(ZMonitorItem *monitor) const;
    std::shared_ptr<CImageWarp> warpOf(ZMonitorItem *monitor) const;
    std::shared_ptr<CColorAdjust> blendOf(ZMonitorItem *monitor) const;

    // Fills what the monitor's entry has: the warp map (129 x 129), the adapted destination of
    // dstIn into dstOut, the alpha map at the blend size. Any pointer may be null; false and
    // nothing filled without an entry.
    bool getDeforMergeData(ZMonitorItem *monitor, MEMORY_IMAGE_INFO *warpMap, const PointRect *dstIn, PointRect *dstOut,
                           MEMORY_IMAGE_INFO *alphaMap) const;
    // With the monitor in transform mode 2: warp and blend on the rect with the entry's maps.
    void updateMonitorDeforMergeView(ZMonitorItem *monitor, ZRenderRectBase *rect);
    // Hands the adapted warp destination again to each of the monitor's output rects (mode 4).
    void updateMonitorDstRect(ZMonitorItem *monitor);

    // Maker registries keyed by the maker's engine file. Lookups on any thread.
    void watchOutputRenderCore(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker);
    void watchWinRenderCore(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker);
    QSharedPointer<ZRenderImageMaker> renderOutputCoreMaker(IZorvaneFile *file) const;
    QSharedPointer<ZRenderImageMaker> renderWinCoreMaker(IZorvaneFile *file) const;
    // Removes the file from the window registry when it is there, else from the output one.
    void removeRenderCore(IZorvaneFile *file);

    // The open editor page of each monitor, a Qt object declaring IWarpPage (the opener inserts,
    // the page removes itself).
    QMap<ZMonitorItem *, QPointer<QObject>> &getPageMap() { return m_pages; }
    // Empties the window registry, the entries, the blend sizes and the page map (pages not
    // deleted here).
    void clear();

    // The rect the whole warp window must cover so the undeformed picture lies on dst.
    static PointRect adapteDstRect(float rx, float ry, float rw, float rh, const PointRect &dst);
    // A widget point in a sx x sy map drawn on r.
    static QPoint adapteMergePoint(const PointRect &r, float sx, float sy, const QPoint &p);
    // The 1.77 area centred in W x H and that area inset by (side / 1.2) x 0.1.
    static QVector<PointRect> adaptePointRectWithSacale(float width, float height);
    // CRC-32 (IEEE 802.3) of the bytes, as zlib's crc32.
    static quint32 crcUpdate(int length, const unsigned char *bytes);

protected:
    // 1159: deletes every open page.
    void customEvent(QEvent *event) override;

private:
    ZDeforMergeManager();

    struct Entry {
        ZMonitorItem *monitor = nullptr;
        std::shared_ptr<CImageWarp> warp;
        std::shared_ptr<CColorAdjust> blend;
        // The texts the objects were read from or last written as
        QString warpText;
        QString blendText;
    };
    const Entry *findEntry(ZMonitorItem *monitor) const;
    Entry *replaceEntry(ZMonitorItem *monitor, const std::shared_ptr<CImageWarp> &warp,
                        const std::shared_ptr<CColorAdjust> &blend);

    mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
    QMap<IZorvaneFile *, QSharedPointer<ZRenderImageMaker>> m_winMakers;
    QMap<IZorvaneFile *, QSharedPointer<ZRenderImageMaker>> m_outputMakers;
    QList<std::shared_ptr<Entry>> m_entries;
    QMap<ZMonitorItem *, QSize> m_mergeSizes;
    QMap<ZMonitorItem *, QPointer<QObject>> m_pages;
};

// The warp and blend manager, made on first use.
ZV_EXPORT ZDeforMergeManager *DeforMergeManagerGetter();
