#pragma once

#include <QPointF>

class ZEffectLine;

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
};
