#pragma once

#include <QColor>
#include <QString>

#include "base/core/zglobal.h"

// A colour as four ints.
struct ZV_EXPORT st_ColorStru
{
    int alpha = 255;
    int red = 0;
    int green = 0;
    int blue = 0;

    st_ColorStru() = default;
    st_ColorStru(int r, int g, int b, int a = 255) : alpha(a), red(r), green(g), blue(b) {}
    explicit st_ColorStru(const QColor &colour);

    QColor toColor() const;
    // "red,green,blue,alpha" in decimal.
    QString toString() const;
    // Four or more comma-separated decimal parts: red, green, blue, alpha (a fifth and later part
    // ignored, a part that is no number 0); fewer parts or any value outside 0-255: opaque black.
    static st_ColorStru fromString(const QString &text);
};
