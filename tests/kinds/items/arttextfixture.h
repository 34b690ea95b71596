#pragma once

#include <QImage>
#include <QtGlobal>

namespace arttexttest {

// A clock the test moves by hand, for the renderer's timed states.
struct ManualClock
{
    qint64 ms = 1000;
    qint64 operator()() const { return ms; }
};

// Pixels whose alpha is above the limit.
inline int opaquePixels(const QImage &image, int limit = 0)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > limit ? 1 : 0;
    return count;
}

// The bounding box of the pixels whose alpha is above the limit (null when none).
inline QRect inkBox(const QImage &image, int limit = 0)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > limit)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace arttexttest
