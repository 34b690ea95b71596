#include "base/core/zexcelpagecache.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include "base/core/zstreamlimits.h"

namespace {

// A QImage in Qt's stream form (from stream version 5: a null marker, then a PNG file). The size
// the PNG header declares is checked before Qt's reader decodes anything.
void readSheetImage(QDataStream &stream, QImage &image)
{
    image = QImage();
    if (stream.status() != QDataStream::Ok)
        return;
    QIODevice *device = stream.device();
    if (device && stream.version() >= 5) {
        // marker (4), PNG signature (8), IHDR length and type (8), width (4), height (4)
        const QByteArray head = device->peek(28);
        if (head.size() == 28 && head.mid(16, 4) == "IHDR") {
            const quint32 width = qFromBigEndian<quint32>(head.constData() + 20);
            const quint32 height = qFromBigEndian<quint32>(head.constData() + 24);
            if (width > quint32(ExcelPageCache::MaxWidth) || height > quint32(ExcelPageCache::MaxHeight)) {
                qWarning("refused a sheet picture of %ux%u pixels", width, height);
                stream.setStatus(QDataStream::ReadCorruptData);
                return;
            }
        }
    }
    stream >> image;
}

void readEdges(QDataStream &stream, QList<double> &edges)
{
    // No sheet has more edges than pixels.
    ZStreamLimits::readCounted(stream, edges, 8, quint64(ExcelPageCache::MaxHeight) + 2,
                               [](QDataStream &s, double &edge) { s >> edge; });
}

} // namespace

QDataStream &operator<<(QDataStream &stream, const ExcelPageCache &cache)
{
    stream << cache.image;
    for (const QList<double> *edges : {&cache.columns, &cache.rows}) {
        stream << quint32(edges->size());
        for (double edge : *edges)
            stream << edge;
    }
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ExcelPageCache &cache)
{
    cache.columns.clear();
    cache.rows.clear();
    readSheetImage(stream, cache.image);
    if (stream.status() == QDataStream::Ok)
        readEdges(stream, cache.columns);
    if (stream.status() == QDataStream::Ok)
        readEdges(stream, cache.rows);
    if (stream.status() != QDataStream::Ok) {
        cache.columns.clear();
        cache.rows.clear();
    }
    return stream;
}
