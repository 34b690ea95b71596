#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include "base/core/zglobal.h"

class QPainter;

// Qt Widgets' exponential blur (the one behind its blur and drop-shadow effects).
Q_DECL_IMPORT void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius, bool quality, bool alphaOnly,
                                int transposed = 0);

namespace ColorfulWord {

// The shadow settings of an art text.
struct ZWordShadow
{
    bool enabled = false;
    double offsetX = 8;
    double offsetY = 8;
    double radius = 20;
    QColor color = Qt::white;
};

// Draws the picture at (0, 0) over a blurred shadow of its own shape, moved by the offset and
// coloured (the colour's alpha scales the shadow's); the shadow stays inside the picture's
// rectangle. An empty picture draws nothing. Any thread; no state.
ZV_EXPORT void drawShadow(QPainter *painter, const QImage &picture, const QPoint &offset, double radius,
                          const QColor &color);

} // namespace ColorfulWord
