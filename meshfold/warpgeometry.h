#pragma once

// Small value types and rounding rules shared by every warp kind.
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Meshfold {

constexpr int kDense = 129;       // dense grid nodes per row and column
constexpr int kDenseLast = 128;
constexpr int kDisplay = 33;      // display grid nodes per row and column
constexpr int kDisplayLast = 32;
constexpr int kGridPicture = 1024;
constexpr int kHitPixels = 6;     // hit radius of the grid kinds, in window pixels
constexpr int kMinWindow = 21;    // smallest window side that leaves a fitted rectangle
constexpr int kMaxWindow = 8192;
constexpr double kMaxCoordinate = 1e7; // bound of every coordinate a blob may carry

using Point = cv::Point2d;
using PointList = std::vector<Point>;

// A rectangle of doubles: x, y, width, height.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// scale x, scale y, offset x, offset y: a point maps as scale * coordinate + offset.
struct Affine {
    double sx = 1, sy = 1, ox = 0, oy = 0;
    Point map(const Point &p) const { return {sx * p.x + ox, sy * p.y + oy}; }
};

// Grows r to hold p, moving only the edges p lies beyond.
inline void growRect(Rect &r, const Point &p)
{
    if (p.x > r.x + r.w)
        r.w = p.x - r.x;
    if (p.x < r.x) {
        r.w += r.x - p.x;
        r.x = p.x;
    }
    if (p.y > r.y + r.h)
        r.h = p.y - r.y;
    if (p.y < r.y) {
        r.h += r.y - p.y;
        r.y = p.y;
    }
}

// A double kept inside the range of int, so that conversions stay defined.
inline double intSafe(double v)
{
    if (!(v == v))
        return 0;
    return std::min(std::max(v, -1e9), 1e9);
}

// Rounded half away from zero.
inline int roundAway(double v)
{
    return static_cast<int>(std::lround(intSafe(v)));
}

// Rounded to the nearest integer, ties to even (as the drawing positions are).
inline int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(intSafe(v)));
}

// A drawing position: rounded ties to even, kept within a million pixels of the picture.
inline cv::Point drawPosition(const Point &p)
{
    const auto bounded = [](double v) { return roundEven(std::min(std::max(intSafe(v), -1e6), 1e6)); };
    return {bounded(p.x), bounded(p.y)};
}

// Truncated toward zero.
inline int truncate(double v)
{
    return static_cast<int>(intSafe(v));
}

// Node (i, j) of the undeformed grid: the quotient first, then the product, then the sum, so
// that anchors found by equality always match.
inline Point undeformedNode(const Rect &orig, int i, int j)
{
    return {j * (orig.w / kDenseLast) + orig.x, i * (orig.h / kDenseLast) + orig.y};
}

} // namespace Meshfold
