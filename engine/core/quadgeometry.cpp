#include "quadgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QuadGeometry {

namespace {
double quadCross(PointD u, PointD v)
{
    return u.x * v.y - u.y * v.x;
}
PointD quadSub(PointD a, PointD b)
{
    return {a.x - b.x, a.y - b.y};
}
} // namespace

PointD rotatePoint(PointD point, PointD centre, double angleDegrees)
{
    const double a = angleDegrees * 3.1415926 / 180.0;
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    return {centre.x + dx * std::cos(a) - dy * std::sin(a), centre.y + dx * std::sin(a) + dy * std::cos(a)};
}

void fitSize(int w, int h, int maxW, int maxH, int *outW, int *outH)
{
    int width = w;
    int height = h;
    if (!(maxW >= w && maxH >= h) && h != 0) {
        const float ratio = static_cast<float>(w) / static_cast<float>(h);
        height = std::min(h, maxH);
        width = static_cast<int>(std::lround(static_cast<double>(height) * ratio));
        if (maxW < width) {
            width = maxW;
            height = static_cast<int>(std::lround(maxW / ratio));
        }
    }
    if (outW)
        *outW = width;
    if (outH)
        *outH = height;
}

bool segmentsIntersect(PointD p, PointD q, PointD r, PointD s)
{
    if (std::min(r.x, s.x) > std::max(p.x, q.x) || std::min(r.y, s.y) > std::max(p.y, q.y) ||
        std::min(p.x, q.x) > std::max(r.x, s.x) || std::min(p.y, q.y) > std::max(r.y, s.y))
        return false;
    if (quadCross(quadSub(p, r), quadSub(s, r)) * quadCross(quadSub(q, r), quadSub(s, r)) > 0)
        return false;
    if (quadCross(quadSub(r, p), quadSub(q, p)) * quadCross(quadSub(s, p), quadSub(q, p)) > 0)
        return false;
    return true;
}

bool pointInQuad(PointD point, const PointRect &quad)
{
    // Outline first -> second -> fourth -> third -> first
    const PointD outline[5] = {quad.pt[0], quad.pt[1], quad.pt[3], quad.pt[2], quad.pt[0]};
    int positive = 0;
    int negative = 0;
    for (int i = 0; i < 4; ++i) {
        const double c = quadCross(quadSub(outline[i + 1], outline[i]), quadSub(point, outline[i]));
        const auto truncated = static_cast<int32_t>(c);
        if (truncated > 0)
            ++positive;
        else if (truncated < 0)
            ++negative;
    }
    return positive == 4 || negative == 4;
}

bool quadsOverlap(const PointRect &a, const PointRect &b)
{
    const PointD centreA{(a.pt[0].x + a.pt[3].x) / 2, (a.pt[0].y + a.pt[3].y) / 2};
    const PointD centreB{(b.pt[0].x + b.pt[3].x) / 2, (b.pt[0].y + b.pt[3].y) / 2};
    if (pointInQuad(centreA, b) || pointInQuad(centreB, a))
        return true;
    const int order[5] = {0, 1, 3, 2, 0};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (segmentsIntersect(a.pt[order[i]], a.pt[order[i + 1]], b.pt[order[j]], b.pt[order[j + 1]]))
                return true;
    return false;
}

bool isRectangleQuad(const PointRect &quad)
{
    PointD centre{0, 0};
    for (const PointD &p : quad.pt) {
        centre.x += p.x / 4;
        centre.y += p.y / 4;
    }
    const double first = std::hypot(quad.pt[0].x - centre.x, quad.pt[0].y - centre.y);
    for (int i = 1; i < 4; ++i) {
        const double d = std::hypot(quad.pt[i].x - centre.x, quad.pt[i].y - centre.y);
        if (std::fabs(d - first) > 1.0)
            return false;
    }
    return true;
}

bool isTransformedQuad(const PointRect &quad)
{
    return std::fabs(quad.pt[0].x - quad.pt[2].x) > 0.01 || std::fabs(quad.pt[0].y - quad.pt[1].y) > 0.01 ||
           quad.pt[0].y - quad.pt[2].y > 0.01;
}

} // namespace QuadGeometry
