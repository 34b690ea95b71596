#pragma once

#include <QPair>
#include <QPointF>

class ZEffectLine;
class ZTimeLine;

// One key frame of an effect line. Times are ms from the effect item's start.
struct ZEffectPoint
{
    enum Type { PointLinear = 0, PointSmooth = 1 };

    ZEffectPoint() = default;
    ZEffectPoint(int t, double v, ZEffectLine *owner = nullptr) : time(t), value(v), line(owner) {}

    int time = 0;
    double value = 0;
    ZEffectLine *line = nullptr;
    int pointType = PointLinear;
    QPointF inHandle;  // offset (ms, value) to the incoming control point
    QPointF outHandle; // offset to the outgoing control point
    QPointF screenPos; // last place in a pane, written by the hit test

    // Places in a pane: x from the scale at item start + time, y from the line's value range
    // mapped into the vertical range (top, bottom). Needs the line.
    QPointF panePosition(const ZTimeLine *scale, int itemStart, const QPair<double, double> &range) const;
    // The outgoing and incoming control points (handle times truncated to whole ms).
    QPointF outControl(const ZTimeLine *scale, int itemStart, const QPair<double, double> &range) const;
    QPointF inControl(const ZTimeLine *scale, int itemStart, const QPair<double, double> &range) const;
};
