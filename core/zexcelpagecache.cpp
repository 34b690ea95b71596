#include "zexcelpagecache.h"

#include <QDataStream>
#include <QImageReader>

#include "../engine/render/picturelimits.h"
#include "zstreamlimits.h"

namespace {

// A QImage in Qt's stream form (from stream version 5: a null marker, then a PNG file). The
// picture's size is taken from its header and a picture beyond the engine's picture limits is
// refused before anything is decoded.
void readSheetImage(QDataStream &stream, QImage &image)
{
    image = QImage();
    if (stream.status() != QDataStream::Ok)
        return;
    if (stream.version() >= 5) {
        qint32 marker = 0;
        stream >> marker;
        if (stream.status() != QDataStream::Ok || !marker)
            return;
    }
    QImageReader reader(stream.device(), stream.version() == 1 ? "bmp" : "png");
    const QSize size = reader.size();
    if (!size.isValid() || !PictureLimits::fits(size.width(), size.height(), 4)) {
        qWarning("refused a sheet picture of %dx%d pixels", size.width(), size.height());
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    image = reader.read();
    if (image.isNull())
        stream.setStatus(QDataStream::ReadPastEnd);
}

} // namespace

QDataStream &operator>>(QDataStream &stream, ExcelPageCache &cache)
{
    readSheetImage(stream, cache.image);
    ZStreamLimits::readStringList(stream, cache.first);
    ZStreamLimits::readStringList(stream, cache.second);
    return stream;
}
