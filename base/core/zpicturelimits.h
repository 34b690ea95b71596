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
    // The pictures of one source taken together (a project's picture table or thumbnail folder):
    // each may be up to the limit, all of them no more than four such pictures (530 MB as 32-bit
    // pixels; a pre-plan's still of 320 x 240 is 1/432 of one).
    static constexpr qint64 MaxTotalPixels = 4 * MaxPixels;

    // What is left of MaxTotalPixels for the pictures of one source.
    class ZV_EXPORT Budget
    {
    public:
        // True, and the size counted, when a picture of size fits in what is left.
        bool take(const QSize &size);
        qint64 left() const { return m_left; }

    private:
        qint64 m_left = MaxTotalPixels;
    };

    // True when a picture of size may be decoded: both sides from 1 up to the limit's sides; an
    // empty limit is the default one (MaxSide on each side, MaxPixels in all).
    static bool fits(const QSize &size, const QSize &limit = QSize());
    // The largest size of the picture's shape within the default limit (size itself when it fits).
    static QSize fittedSize(const QSize &size);
    // The text that names a refused picture's size and the limit (for logs and messages).
    static QString refusal(const QSize &size, const QSize &limit = QSize());

    // A picture file: null when it cannot be read or is beyond the limit or the budget, when one
    // is given (*refused, when given, is then true; the refusal is logged with the path).
    static QImage readFile(const QString &path, const QSize &limit = QSize(), bool *refused = nullptr,
                           Budget *budget = nullptr);
    // Picture bytes in the given format (any the bytes show when empty), as readFile.
    static QImage readBytes(const QByteArray &bytes, const char *format = nullptr, const QSize &limit = QSize(),
                            bool *refused = nullptr);

    enum Outcome { Read, Refused, Damaged };
    // A QImage in Qt's stream form (from stream version 5: a null marker, then a PNG file). A PNG
    // beyond the limit is not decoded: its chunks are skipped to its end, the image stays null,
    // the stream stays good for what follows, and Refused comes back; the same for one beyond the
    // budget, when one is given. Anything that is no PNG (or a PNG cut short) is Damaged, with
    // ReadCorruptData or ReadPastEnd set on the stream.
    static Outcome readStream(QDataStream &stream, QImage &image, const QSize &limit = QSize(),
                              Budget *budget = nullptr);
};
