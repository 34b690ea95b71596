#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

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

// Direction of a vector in single precision, [0, 2π); 0 for the zero vector.
ZV_EXPORT float pointRectDirectionAngle(float dx, float dy);
// First corner at origin, the others along the axes of the angle (degrees; positive turns clockwise).
ZV_EXPORT PointRect pointRectMakeRotated(const PointD &origin, float angle, float width, float height);
// Top left, top right, bottom left and bottom right set in that order from the four corners.
ZV_EXPORT QRectF pointRectToRectF(const PointRect &rect);
// Lengths of the top and the left edge, single precision.
ZV_EXPORT void pointRectSize(const PointRect &rect, float *width, float *height);
// Midpoint of the first and fourth corners.
ZV_EXPORT PointD pointRectCenter(const PointRect &rect);
// Axis-parallel box of every corner of the list; (0,0)-(100,100) for an empty list.
ZV_EXPORT PointRect pointRectBoundingRect(const QList<PointRect> &rects);
// The shift that brings the first offending corner inside width x height (x and y each decided by
// the first corner that sticks out); true only when no shift is needed.
ZV_EXPORT bool pointRectOffsetIntoBounds(const PointRect &rect, int width, int height, double *dx, double *dy);

ZV_EXPORT void pointRectTranslate(PointRect &rect, float dx, float dy);
// Moves the first corner to (x, y), the others with it.
ZV_EXPORT void pointRectMoveTo(PointRect &rect, double x, double y);
ZV_EXPORT void pointRectScale(PointRect &rect, float sx, float sy);
// Moves the left, top, right and bottom edges of an upright rectangle by the amounts.
ZV_EXPORT void pointRectAdjust(PointRect &rect, float dx1, float dy1, float dx2, float dy2);
// Turns the corners about the diagonal midpoint from one angle to another (degrees).
ZV_EXPORT void pointRectRotateAroundCenter(PointRect &rect, float oldAngle, float newAngle);

// Corner drags of the canvas editors: without keepShape only the dragged corner moves; with it the
// rectangle keeps its angle (degrees) and the opposite corner stays.
ZV_EXPORT void pointRectDragTopLeft(PointRect &rect, float angle, const QPointF &point, bool keepShape);
ZV_EXPORT void pointRectDragTopRight(PointRect &rect, float angle, const QPointF &point, bool keepShape);
ZV_EXPORT void pointRectDragBottomLeft(PointRect &rect, float angle, const QPointF &point, bool keepShape);
ZV_EXPORT void pointRectDragBottomRight(PointRect &rect, float angle, const QPointF &point, bool keepShape);
// Edge drags: the edge moves parallel to itself through the point; the opposite edge stays. The
// angle is not used.
ZV_EXPORT void pointRectDragTopEdge(PointRect &rect, float angle, const QPointF &point);
ZV_EXPORT void pointRectDragBottomEdge(PointRect &rect, float angle, const QPointF &point);
ZV_EXPORT void pointRectDragLeftEdge(PointRect &rect, float angle, const QPointF &point);
ZV_EXPORT void pointRectDragRightEdge(PointRect &rect, float angle, const QPointF &point);
