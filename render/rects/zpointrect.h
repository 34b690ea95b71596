#pragma once

#include <QPointF>
#include <QRect>
#include <QString>

#include "reelboxtypes.h"
#include "zglobal.h"

// Helpers on the engine's quadrilateral (first, second, third, fourth corner; upright: top left,
// top right, bottom left, bottom right).

// "x1,y1,x2,y2,x3,y3,x4,y4", each coordinate rounded to the nearest integer.
ZV_EXPORT QString pointRectToString(const PointRect &rect);
// Eight comma-separated numbers read as single-precision values (0 for a part that is no number);
// fewer than eight parts give an all-zero quadrilateral.
ZV_EXPORT PointRect pointRectFromString(const QString &text);
// The eight coordinates in the general number format with six significant digits.
ZV_EXPORT QString pointRectToText(const PointRect &rect);

ZV_EXPORT PointRect pointRectFromRect(const QRectF &rect);
// Left and top of the first corner, right of the second, bottom of the third, truncated.
ZV_EXPORT QRect pointRectToRect(const PointRect &rect);
// Direction of the top edge in radians, [0, 2π); a rectangle turned over is turned back by π.
ZV_EXPORT float pointRectAngle(const PointRect &rect);
// The closed outline first, second, fourth, third corner contains the point.
ZV_EXPORT bool pointRectContains(const PointRect &rect, const QPointF &point);
// The outlines intersect; with inset, this rectangle's outline is first shrunk by one pixel.
ZV_EXPORT bool pointRectIntersects(const PointRect &rect, const PointRect &other, bool inset);
ZV_EXPORT bool pointRectEquals(const PointRect &a, const PointRect &b);
