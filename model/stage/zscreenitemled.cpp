// The LED special shape of a screen: its text form and the map of output pixels to canvas points.

#include "model/stage/zscreenitem.h"

#include <QByteArray>
#include <QDataStream>
#include <algorithm>

#include "engine/core/memoryimageinfo.h"
#include "model/rects/zrenderrectbase.h"

namespace zscreenitemled {

// Seven ints and the width count of one layer.
constexpr qint64 LayerHeaderBytes = 8 * 4;

bool validLayer(const SpecialLayerData &layer, SpecialShapedType type)
{
    if (layer.rowCount <= 0 || layer.repeatCount <= 0)
        return false;
    if (layer.rowWidths.size() < layer.rowCount)
        return false;
    return type == 0 || layer.rowCount != 0;
}

} // namespace zscreenitemled

bool SpecialLayerData::operator==(const SpecialLayerData &other) const
{
    return startRow == other.startRow && repeatCount == other.repeatCount && rowCount == other.rowCount
           && spacing == other.spacing && insetBegin == other.insetBegin && insetEnd == other.insetEnd
           && alignment == other.alignment && rowWidths == other.rowWidths;
}

QString ZScreenItem::LEDSpecialDataToString(const QList<SpecialLayerData> &layers, SpecialShapedType type)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << qint32(_curVision) << qint32(type) << qint32(layers.size());
    for (const SpecialLayerData &layer : layers) {
        out << layer.startRow << layer.repeatCount << layer.rowCount << layer.spacing << layer.insetBegin
            << layer.insetEnd << layer.alignment << quint32(layer.rowWidths.size());
        for (qint32 width : layer.rowWidths)
            out << width;
    }
    return QString::fromLatin1(bytes.toBase64());
}

std::pair<QList<SpecialLayerData>, SpecialShapedType> ZScreenItem::LEDSpecialDataFromString(const QString &text)
{
    using zscreenitemled::LayerHeaderBytes;
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    const auto left = [&bytes, &in] { return qint64(bytes.size()) - in.device()->pos(); };
    qint32 version = 0;
    qint32 type = 0;
    qint32 count = 0;
    in >> version >> type >> count;
    if (in.status() != QDataStream::Ok || version != _curVision)
        return {};
    // Every count is checked against the bytes still to read
    if (count < 0 || qint64(count) * LayerHeaderBytes > left())
        return {};
    QList<SpecialLayerData> layers;
    for (qint32 i = 0; i < count; ++i) {
        SpecialLayerData layer;
        quint32 widths = 0;
        in >> layer.startRow >> layer.repeatCount >> layer.rowCount >> layer.spacing >> layer.insetBegin
            >> layer.insetEnd >> layer.alignment >> widths;
        if (in.status() != QDataStream::Ok || qint64(widths) * 4 > left())
            return {};
        for (quint32 k = 0; k < widths; ++k) {
            qint32 width = 0;
            in >> width;
            layer.rowWidths.append(width);
        }
        layers.append(layer);
    }
    if (in.status() != QDataStream::Ok)
        return {};
    return {layers, type};
}

void ZScreenItem::setLEDSpecialData(const QList<SpecialLayerData> &layers)
{
    m_layers = layers;
    takeLayers();
}

void ZScreenItem::setLEDSpecialData(QList<SpecialLayerData> &&layers)
{
    m_layers = std::move(layers);
    takeLayers();
}

void ZScreenItem::takeLayers()
{
    m_map.clear();
    m_mapSize = QSize();
    applyLEDSpecialData(outputRects());
    m_info->spcialShaped = LEDSpecialDataToString(m_layers, m_specialType);
}

void ZScreenItem::applyLEDSpecialData(const QList<ZRenderRectBase *> &rects)
{
    if (m_info->transform != ScreenTransformLEDShaped || rects.isEmpty())
        return;
    updateLEDSpcialMap();
    MEMORY_IMAGE_INFO image{};
    image.pixels = m_map.isEmpty() ? nullptr : reinterpret_cast<const uint8_t *>(m_map.constData());
    image.width = m_map.isEmpty() ? 0 : m_mapSize.width();
    image.height = m_map.isEmpty() ? 0 : m_mapSize.height();
    image.rowSize = image.width * 8;
    // The rects draw through the map (rects made after the shape was switched on included)
    for (ZRenderRectBase *rect : rects) {
        rect->setSpecialShapedEnable(true);
        rect->setSpecialShapedMapImage(image);
    }
}

void ZScreenItem::updateLEDSpcialMap()
{
    m_map.clear();
    m_mapSize = QSize();
    if (m_layers.isEmpty())
        return;
    const int W = int(m_info->width);
    const int H = int(m_info->height);
    const SpecialLayerData &first = m_layers.first();
    if (first.repeatCount == -1 || first.rowCount == -1 || W <= 0 || H <= 0)
        return;
    if (W > MaxMapSide || H > MaxMapSide) {
        qWarning("LED shape: a map of %d x %d is refused", W, H);
        return;
    }
    m_mapSize = QSize(W, H);
    m_map.fill(0.0f, W * H * 2);
    for (int c = 0; c < m_layers.size(); ++c) {
        const SpecialLayerData &layer = m_layers.at(c);
        if (!zscreenitemled::validLayer(layer, m_specialType))
            continue;
        double e = 0;
        double f = W;
        if (m_specialType != 0) {
            e = (layer.insetBegin + double(layer.insetEnd - layer.insetBegin) / layer.rowCount * c) * 0.5;
            f = W - 2 * e;
        }
        const qint64 maxW = *std::max_element(layer.rowWidths.cbegin(), layer.rowWidths.cbegin() + layer.rowCount);
        const qint64 step = maxW + layer.spacing;
        const qint64 last = layer.repeatCount - 1;
        for (qint64 j = 0; j < layer.rowCount; ++j) {
            const qint64 w = layer.rowWidths.at(int(j));
            const qint64 y = qint64(layer.startRow) + j;
            if (w <= 0 || y < 0 || y >= H)
                continue;
            const qint64 offset = layer.alignment == 1 ? maxW - w : 0;
            const double N = double(qMin<qint64>(W, w * layer.repeatCount));
            // Repetition i of the row covers [step * i + offset, + w); a later one overwrites what
            // it shares with an earlier one, so each repetition writes only what the next one
            // leaves (the last writes all of itself), and only the repetitions whose part reaches
            // the map are visited: at most about W of them whatever the count and spacing.
            const qint64 a = qAbs(step);
            const qint64 shown = qMin(w, a);
            qint64 lo = 0;
            qint64 hi = -1;
            if (step > 0) {
                hi = W - offset > 0 ? (W - offset - 1) / step : -1;
            } else if (step < 0) {
                hi = (offset + w - 1) / a;
                const qint64 past = offset + w - shown - W;
                lo = past >= 0 ? past / a + 1 : 0;
            }
            hi = qMin(hi, last - 1);
            const auto write = [&](qint64 i, qint64 from, qint64 to) {
                const qint64 base = step * i + offset;
                const qint64 kBegin = qMax<qint64>(from, -base);
                const qint64 kEnd = qMin<qint64>(to, W - base);
                for (qint64 k = kBegin; k < kEnd; ++k) {
                    const qint64 texel = (y * W + base + k) * 2;
                    m_map[int(texel)] = float(double(w * i + k) / N * f / W + e / W);
                    m_map[int(texel + 1)] = float(double(y) / H);
                }
            };
            for (qint64 i = lo; i <= hi; ++i)
                write(i, step > 0 ? 0 : w - shown, step > 0 ? shown : w);
            // The last repetition, when it reaches the map (far ones are told apart without
            // multiplying out their position)
            const bool far = (step > 0 && last > (W - offset) / step + 1) || (step < 0 && last > (offset + w) / a + 1);
            const qint64 lastBase = far ? 0 : step * last + offset;
            if (!far && lastBase < W && lastBase + w > 0)
                write(last, 0, w);
        }
    }
}
