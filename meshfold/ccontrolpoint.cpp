#include "ccontrolpoint.h"

#include "cwarpblob.h"

namespace Meshfold {

namespace {
double squared(const Point &a, const Point &b)
{
    const Point d = a - b;
    return d.x * d.x + d.y * d.y;
}

bool powerOfTwoUpTo32(int v)
{
    return v >= 1 && v <= 32 && (v & (v - 1)) == 0;
}
} // namespace

CControlPoint::CControlPoint(const CControlPoint &other)
    : position(other.position), column(other.column), row(other.row), ends(other.ends), spacing(other.spacing),
      codes(other.codes), activePart(other.activePart), activeHandle(other.activeHandle)
{
}

CControlPoint &CControlPoint::operator=(const CControlPoint &other)
{
    if (this != &other) {
        position = other.position;
        column = other.column;
        row = other.row;
        ends = other.ends;
        spacing = other.spacing;
        codes = other.codes;
        byteForm.clear();
        activePart = other.activePart;
        activeHandle = other.activeHandle;
    }
    return *this;
}

bool CControlPoint::hitTest(const Point &p)
{
    double best = squared(p, position);
    activePart = ThePoint;
    for (size_t i = 0; i < ends.size(); ++i) {
        const double toEnd = squared(p, ends[i]);
        if (toEnd < best) {
            best = toEnd;
            activePart = HandleEnd;
            activeHandle = int(i);
        }
        const double toKnob = squared(p, knobPosition(int(i)));
        if (toKnob < best) {
            best = toKnob;
            activePart = Knob;
            activeHandle = int(i);
        }
    }
    return best < kHitSquared;
}

void CControlPoint::moveActive(const Point &p)
{
    if (activePart == ThePoint) {
        const Point offset = p - position;
        position = p;
        for (Point &end : ends)
            end += offset;
        return;
    }
    if (activeHandle < 0 || activeHandle >= int(ends.size()))
        return;
    if (activePart == HandleEnd) {
        ends[activeHandle] = p;
        return;
    }
    const Point axis = ends[activeHandle] - position;
    const double length2 = axis.dot(axis);
    if (!(length2 > 0))
        return; // a handle of zero length keeps its spacing
    double u = (p - position).dot(axis) / length2;
    u = std::min(std::max(u, kKnobMin), kKnobMax);
    if (u <= kKnobMiddle)
        spacing[activeHandle] = kSpacingMiddle - (kSpacingMiddle - kSpacingMin) * (kKnobMiddle - u) / (kKnobMiddle - kKnobMin);
    else
        spacing[activeHandle] = kSpacingMiddle + (kSpacingMax - kSpacingMiddle) * (u - kKnobMiddle) / (kKnobMax - kKnobMiddle);
}

Point CControlPoint::knobPosition(int handle) const
{
    const double t = spacing[handle];
    double s;
    if (t <= kSpacingMiddle)
        s = kKnobMiddle - (kKnobMiddle - kKnobMin) * (kSpacingMiddle - t) / (kSpacingMiddle - kSpacingMin);
    else
        s = kKnobMiddle + (kKnobMax - kKnobMiddle) * (t - kSpacingMiddle) / (kSpacingMax - kSpacingMiddle);
    return (1 - s) * position + s * ends[handle];
}

Point CControlPoint::activePosition() const
{
    if (activePart == ThePoint || activeHandle < 0 || activeHandle >= int(ends.size()))
        return position;
    return activePart == HandleEnd ? ends[activeHandle] : knobPosition(activeHandle);
}

int CControlPoint::handleWithCode(int code) const
{
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return int(i);
    return -1;
}

void CControlPoint::write(std::vector<uint8_t> &out)
{
    std::vector<uint8_t> record;
    CWarpBlob::appendDouble(record, position.x);
    CWarpBlob::appendDouble(record, position.y);
    CWarpBlob::appendInt32(record, column);
    CWarpBlob::appendInt32(record, row);
    for (size_t i = 0; i < ends.size(); ++i) {
        CWarpBlob::appendDouble(record, ends[i].x);
        CWarpBlob::appendDouble(record, ends[i].y);
        CWarpBlob::appendDouble(record, spacing[i]);
        CWarpBlob::appendInt32(record, codes[i]);
    }
    CWarpBlob::appendInt32(out, int32_t(record.size()));
    out.insert(out.end(), record.begin(), record.end());
    byteForm = std::move(record);
}

std::vector<int32_t> CControlPoint::expectedCodes(int row, int column)
{
    std::vector<int32_t> codes;
    if (row != 0)
        codes.push_back(Up);
    if (row != kDenseLast)
        codes.push_back(Down);
    if (column != 0)
        codes.push_back(Left);
    if (column != kDenseLast)
        codes.push_back(Right);
    return codes;
}

bool CControlPoint::readList(const uint8_t *bytes, size_t size, size_t offset, int n, std::vector<CControlPoint> &out,
                             int &rows, int &columns)
{
    if (n < 4 || n > CWarpBlob::kMaxPoints)
        return false;
    std::vector<CControlPoint> list;
    list.reserve(size_t(n));
    for (int k = 0; k < n; ++k) {
        if (size < 4 || offset > size - 4)
            return false;
        const int32_t s = CWarpBlob::int32At(bytes, offset);
        offset += 4;
        if (s < 24 || (s - 24) % 28 != 0 || (s - 24) / 28 > 4 || size_t(s) > size - offset)
            return false;
        CControlPoint point;
        point.position = {CWarpBlob::doubleAt(bytes, offset), CWarpBlob::doubleAt(bytes, offset + 8)};
        point.column = CWarpBlob::int32At(bytes, offset + 16);
        point.row = CWarpBlob::int32At(bytes, offset + 20);
        if (!CWarpBlob::sound(point.position.x) || !CWarpBlob::sound(point.position.y))
            return false;
        const int handles = (s - 24) / 28;
        for (int h = 0; h < handles; ++h) {
            const size_t at = offset + 24 + size_t(h) * 28;
            const Point end(CWarpBlob::doubleAt(bytes, at), CWarpBlob::doubleAt(bytes, at + 8));
            const double spacing = CWarpBlob::doubleAt(bytes, at + 16);
            if (!CWarpBlob::sound(end.x) || !CWarpBlob::sound(end.y) || !CWarpBlob::sound(spacing))
                return false;
            point.ends.push_back(end);
            point.spacing.push_back(spacing);
            point.codes.push_back(CWarpBlob::int32At(bytes, at + 24));
        }
        offset += size_t(s);
        list.push_back(std::move(point));
    }
    if (offset != size)
        return false;
    // The layout: row-major over (R + 1) x (C + 1) nodes, each with the handles its node needs
    int perRow = 0;
    while (perRow < n && list[size_t(perRow)].row == 0)
        ++perRow;
    const int c = perRow - 1;
    if (!powerOfTwoUpTo32(c) || n % perRow != 0)
        return false;
    const int r = n / perRow - 1;
    if (!powerOfTwoUpTo32(r))
        return false;
    for (int k = 0; k < n; ++k) {
        const CControlPoint &point = list[size_t(k)];
        if (point.row != (k / perRow) * (kDenseLast / r) || point.column != (k % perRow) * (kDenseLast / c) ||
            point.codes != expectedCodes(point.row, point.column))
            return false;
    }
    out = std::move(list);
    rows = r;
    columns = c;
    return true;
}

} // namespace Meshfold
