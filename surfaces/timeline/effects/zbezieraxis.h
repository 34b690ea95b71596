#pragma once

#include <QLineF>
#include <QPoint>
#include <QPointF>

#include "base/core/zglobal.h"

// One coordinate of a cubic Bezier segment: start, first control, second control, end value.
struct ZV_EXPORT BezierAxis
{
    double p0 = 0;
    double p1 = 0;
    double p2 = 0;
    double p3 = 0;

    // The coordinate at the curve parameter t (not clamped to [0, 1]).
    double valueAt(double t) const;
    // Its first derivative at t.
    double slopeAt(double t) const;
    // Its second derivative at t.
    double curvatureAt(double t) const;
};

// The parameter t where the axis reaches the value, by Newton's method from 0.5 (at most 101 steps,
// stops at a step under 0.001 or at a zero slope). Not clamped.
ZV_EXPORT double bezierParameterFor(const BezierAxis &axis, double value);
// The curve point nearest to the point: x of the result is the distance from the curve point
// truncated to integers, y the parameter.
ZV_EXPORT QPointF bezierNearestPoint(const BezierAxis &x, const BezierAxis &y, const QPoint &point);
// Distance from the point to the infinite line (x) and the projection's parameter (y; 0 at p1,
// 1 at p2). A line of zero length gives the distance to p1 and parameter 0.
ZV_EXPORT QPointF pointToLine(const QPointF &point, const QLineF &line);
ZV_EXPORT double vectorLength(const QPointF &v);
