#include "base/core/zexcelpagecache.h"

#include <QDataStream>

#include "base/core/zpicturelimits.h"
#include "base/core/zstreamlimits.h"

namespace {

// A QImage in Qt's stream form: the size the PNG header declares is checked before Qt's reader
// decodes anything; a picture over the sheet's bounds or no PNG sets ReadCorruptData.
void readSheetImage(QDataStream &stream, QImage &image)
{
    if (ZPictureLimits::readStream(stream, image, QSize(ExcelPageCache::MaxWidth, ExcelPageCache::MaxHeight))
        == ZPictureLimits::Refused) {
        qWarning("refused a sheet picture beyond %dx%d pixels", ExcelPageCache::MaxWidth, ExcelPageCache::MaxHeight);
        stream.setStatus(QDataStream::ReadCorruptData);
    }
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
