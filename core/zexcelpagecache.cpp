#include "zexcelpagecache.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include "../engine/render/picturelimits.h"
#include "zstreamlimits.h"

namespace {

// A QImage in Qt's stream form (from stream version 5: a null marker, then a PNG file). The size
// the PNG header declares is checked before Qt's reader decodes anything: a picture beyond the
// engine's picture limits is refused.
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
            if (!PictureLimits::fits(width, height, 4)) {
                qWarning("refused a sheet picture of %ux%u pixels", width, height);
                stream.setStatus(QDataStream::ReadCorruptData);
                return;
            }
        }
    }
    stream >> image;
}

} // namespace

QDataStream &operator>>(QDataStream &stream, ExcelPageCache &cache)
{
    readSheetImage(stream, cache.image);
    ZStreamLimits::readStringList(stream, cache.first);
    ZStreamLimits::readStringList(stream, cache.second);
    return stream;
}
