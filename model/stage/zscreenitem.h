#pragma once

#include <QList>
#include <QVector>
#include <utility>

#include "model/stage/zmonitoritem.h"

// One band of rows of an LED screen of irregular shape, its row pattern repeated side by side.
struct ZV_EXPORT SpecialLayerData
{
    qint32 startRow = 0;
    qint32 repeatCount = 0;
    qint32 rowCount = 0;
    qint32 spacing = 0;
    qint32 insetBegin = 0;
    qint32 insetEnd = 0;
    // 1: rows aligned to the right edge of the band's widest row; otherwise to the left.
    qint32 alignment = 0;
    // Pixel count of each row of the pattern.
    QList<qint32> rowWidths;

    bool operator==(const SpecialLayerData &other) const;
    bool operator!=(const SpecialLayerData &other) const { return !(*this == other); }
};

// 0: layers not inset; any other value: inset at both sides.
using SpecialShapedType = qint32;

// A region of the stage's canvases mapped onto a monitor; adds dark compensation and the LED
// special shape. A new screen's transform is 0. Main thread.
class ZV_EXPORT ZScreenItem : public ZMonitorItem
{
public:
    // Version of the LED shape text.
    static const qint32 _curVision = 1001;
    // Largest map side; a larger screen gets no map.
    static const int MaxMapSide = 8192;

    explicit ZScreenItem(const QString &id, QObject *parent = nullptr);
    ~ZScreenItem() override;

    // The monitor's setInfo, the transform, the LED shape from the record's text (written back),
    // then the dark compensation on the output rects.
    void setInfo(const st_MonitorInfoStru &info) override;
    // The monitor's setTransform; with the LED shape (3) the map goes to the output rects.
    void setTransform(E_ScreenTransformMode mode) override;
    // Opaque grey of level × 2.55 (truncated) on each rect; off for level 0.
    void applyDarkCompensate(const QList<ZRenderRectBase *> &rects);

    const QList<SpecialLayerData> &LEDSpecialData() const { return m_layers; }
    SpecialShapedType &specialType() { return m_specialType; }
    // Replaces the layers, hands the output rects to applyLEDSpecialData and writes the text form
    // into the record's "spcialShaped".
    void setLEDSpecialData(const QList<SpecialLayerData> &layers);
    void setLEDSpecialData(QList<SpecialLayerData> &&layers);
    // With transform 3: each rect draws through the map (rebuilt and handed over); otherwise nothing.
    void applyLEDSpecialData(const QList<ZRenderRectBase *> &rects);
    // Rebuilds the map: W × H texels of (u, v) floats; none without a shape or above the size limit.
    void updateLEDSpcialMap();
    // The map's texels (2 floats each, row after row); empty when there is no map.
    const QVector<float> &specialMap() const { return m_map; }
    QSize specialMapSize() const { return m_mapSize; }

    // Base64 of big-endian ints: version, type, layer count, layers.
    static QString LEDSpecialDataToString(const QList<SpecialLayerData> &layers, SpecialShapedType type);
    // No layers and type 0 for another version or a text whose counts do not fit its data.
    static std::pair<QList<SpecialLayerData>, SpecialShapedType> LEDSpecialDataFromString(const QString &text);

private:
    void takeLayers();

    QList<SpecialLayerData> m_layers;
    SpecialShapedType m_specialType = 0;
    QVector<float> m_map;
    QSize m_mapSize;
};
