#pragma once

// One control point of the complex warp: its position on a dense node, its tangent handles
// toward the neighbouring control lines and a spacing value per handle.
#include "warpgeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Meshfold {

class CControlPoint
{
public:
    enum Code { Up = 0, Right = 1, Down = 2, Left = 3 };
    enum Part { ThePoint = 0, HandleEnd = 1, Knob = 2 };

    static constexpr double kKnobMin = 0.1, kKnobMiddle = 0.5, kKnobMax = 0.9;
    static constexpr double kSpacingMin = 1.0 / 6, kSpacingMax = 2.0 / 3, kSpacingMiddle = 1.0 / 3;
    static constexpr double kHitSquared = 25.0;

    CControlPoint() = default;
    // Copies position, indices and handles; the copy's byte form starts empty.
    CControlPoint(const CControlPoint &other);
    CControlPoint &operator=(const CControlPoint &other);

    // Hit test at p (warp coordinates): the nearest of the point, its handle ends and its knobs
    // becomes the active part (the point on ties, then a handle end); true within 5 units.
    bool hitTest(const Point &p);
    // Moves the active part to p: the point with its handles, a handle end, or a knob's spacing.
    void moveActive(const Point &p);
    // Where handle i's spacing knob sits on the segment from the point to its end.
    Point knobPosition(int handle) const;
    // Position of the active part.
    Point activePosition() const;
    // Index of the handle with this direction code, -1 when there is none.
    int handleWithCode(int code) const;
    // Appends int32 S and the S record bytes; keeps them as the byte form.
    void write(std::vector<uint8_t> &out);

    // The handle codes a point on dense node (row, column) carries, in creation order.
    static std::vector<int32_t> expectedCodes(int row, int column);
    // Reads n records from offset on, checking each against the row-major layout of a control
    // grid; R and C come from the records. False (out untouched) for anything damaged or when the
    // records do not end exactly at size.
    static bool readList(const uint8_t *bytes, size_t size, size_t offset, int n, std::vector<CControlPoint> &out,
                         int &rows, int &columns);

    Point position;
    int32_t column = 0;
    int32_t row = 0;
    PointList ends;
    std::vector<double> spacing;
    std::vector<int32_t> codes;
    std::vector<uint8_t> byteForm;
    int activePart = ThePoint;
    int activeHandle = 0;
};

} // namespace Meshfold
