#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "base/core/zglobal.h"

class QByteArray;
class QDataStream;

// Pictures read from outside the program (a project, its data folder, a pack, a peer): the size a
// picture declares in its header is checked before anything is decoded. The limit: no side over
// MaxSide pixels and no more than MaxPixels pixels in all (an 8K frame, 7680 x 4320: 132 MB as
// 32-bit pixels). A picture beyond it is refused with a log line naming its size and the limit.
class ZV_EXPORT ZPictureLimits
{
public:
    static constexpr int MaxSide = 8192;
    static constexpr qint64 MaxPixels = 7680ll * 4320;

    // True when a picture of size may be decoded: both sides from 1 up to the limit's sides; an
    // empty limit is the default one (MaxSide on each side, MaxPixels in all).
    static bool fits(const QSize &size, const QSize &limit = QSize());
    // The largest size of the picture's shape within the default limit (size itself when it fits).
    static QSize fittedSize(const QSize &size);
    // The text that names a refused picture's size and the limit (for logs and messages).
    static QString refusal(const QSize &size, const QSize &limit = QSize());

    // A picture file: null when it cannot be read or is beyond the limit (*refused, when given,
    // is then true; the refusal is logged with the path).
    static QImage readFile(const QString &path, const QSize &limit = QSize(), bool *refused = nullptr);
    // Picture bytes in the given format (any the bytes show when empty), as readFile.
    static QImage readBytes(const QByteArray &bytes, const char *format = nullptr, const QSize &limit = QSize(),
                            bool *refused = nullptr);

    enum Outcome { Read, Refused, Damaged };
    // A QImage in Qt's stream form (from stream version 5: a null marker, then a PNG file). A PNG
    // beyond the limit is not decoded: its chunks are skipped to its end, the image stays null,
    // the stream stays good for what follows, and Refused comes back. Anything that is no PNG
    // (or a PNG cut short) is Damaged, with ReadCorruptData or ReadPastEnd set on the stream.
    static Outcome readStream(QDataStream &stream, QImage &image, const QSize &limit = QSize());
};
