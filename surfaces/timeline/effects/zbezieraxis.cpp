#include "surfaces/timeline/effects/zbezieraxis.h"

#include <QtMath>

double BezierAxis::valueAt(double t) const
{
    const double s = 1 - t;
    return s * s * s * p0 + 3 * t * s * s * p1 + 3 * t * t * s * p2 + t * t * t * p3;
}

double BezierAxis::slopeAt(double t) const
{
    const double s = 1 - t;
    return 3 * s * s * (p1 - p0) + 6 * t * s * (p2 - p1) + 3 * t * t * (p3 - p2);
}

double BezierAxis::curvatureAt(double t) const
{
    const double s = 1 - t;
    return 6 * s * p0 + (18 * t - 12) * p1 + (6 - 18 * t) * p2 + 6 * t * p3;
}

double bezierParameterFor(const BezierAxis &axis, double value)
{
    double t = 0.5;
    int budget = 100;
    for (;;) {
        const double slope = axis.slopeAt(t);
        if (slope == 0 || !qIsFinite(slope))
            return t;
        const double step = (axis.valueAt(t) - value) / slope;
        t -= step;
        --budget;
        if (!(qAbs(step) >= 0.001) || budget < 0)
            return t;
    }
}

QPointF bezierNearestPoint(const BezierAxis &x, const BezierAxis &y, const QPoint &point)
{
    double t = 0.5;
    int budget = 100;
    for (;;) {
        const double dx = x.valueAt(t) - point.x();
        const double dy = y.valueAt(t) - point.y();
        const double sx = x.slopeAt(t);
        const double sy = y.slopeAt(t);
        const double f = dx * sx + dy * sy;
        const double df = sx * sx + sy * sy + dx * x.curvatureAt(t) + dy * y.curvatureAt(t);
        if (df == 0 || !qIsFinite(df))
            break;
        const double step = f / df;
        t -= step;
        --budget;
        if (!(qAbs(step) >= 0.0001) || budget < 0)
            break;
    }
    const int cx = int(x.valueAt(t));
    const int cy = int(y.valueAt(t));
    return QPointF(vectorLength(QPointF(cx - point.x(), cy - point.y())), t);
}

QPointF pointToLine(const QPointF &point, const QLineF &line)
{
    const QPointF v = point - line.p1();
    const QPointF d = line.p2() - line.p1();
    const double dd = QPointF::dotProduct(d, d);
    if (dd == 0)
        return QPointF(vectorLength(v), 0);
    const double t = QPointF::dotProduct(v, d) / dd;
    return QPointF(vectorLength(v - t * d), t);
}

double vectorLength(const QPointF &v)
{
    return qSqrt(v.x() * v.x() + v.y() * v.y());
}
