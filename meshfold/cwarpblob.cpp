#include "cwarpblob.h"

#include "ccontrolpoint.h"

#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the state blob is read and written in host order");

namespace Meshfold {

namespace {
Rect rectAt(const uint8_t *bytes, size_t offset)
{
    return {CWarpBlob::doubleAt(bytes, offset), CWarpBlob::doubleAt(bytes, offset + 8),
            CWarpBlob::doubleAt(bytes, offset + 16), CWarpBlob::doubleAt(bytes, offset + 24)};
}

bool rectSound(const Rect &r)
{
    return CWarpBlob::sound(r.x) && CWarpBlob::sound(r.y) && CWarpBlob::sound(r.w) && CWarpBlob::sound(r.h) &&
           r.w >= 1e-3 && r.h >= 1e-3;
}

bool knownKind(int kind)
{
    return kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 5;
}
} // namespace

int32_t CWarpBlob::int32At(const uint8_t *bytes, size_t offset)
{
    int32_t v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

double CWarpBlob::doubleAt(const uint8_t *bytes, size_t offset)
{
    double v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

bool CWarpBlob::readHeader(size_t size, const uint8_t *bytes, Header &header)
{
    if (!bytes || size < kHeaderSize)
        return false;
    header.kindByte = bytes[0];
    header.width = int32At(bytes, 1);
    header.height = int32At(bytes, 5);
    header.original = rectAt(bytes, 9);
    header.view = rectAt(bytes, 41);
    header.window = rectAt(bytes, 73);
    std::memcpy(header.border, bytes + 105, 4);
    std::memcpy(header.interior, bytes + 109, 4);
    return true;
}

bool CWarpBlob::headerSound(const Header &header)
{
    return header.width >= kMinWindow && header.width <= kMaxWindow && header.height >= kMinWindow &&
           header.height <= kMaxWindow && rectSound(header.original) && rectSound(header.view) &&
           rectSound(header.window);
}

int CWarpBlob::pointCount(const uint8_t *bytes)
{
    return int32At(bytes, kHeaderSize);
}

PointList CWarpBlob::readPoints(const uint8_t *bytes, bool controls, int count)
{
    const int n = pointCount(bytes);
    const size_t start = kPointsOffset + (controls ? size_t(n) * 16 : 0);
    PointList points;
    for (int k = 0; k < std::min(count, n); ++k)
        points.emplace_back(doubleAt(bytes, start + size_t(k) * 16), doubleAt(bytes, start + size_t(k) * 16 + 8));
    return points;
}

bool CWarpBlob::check(size_t size, const uint8_t *bytes)
{
    Header header;
    if (!readHeader(size, bytes, header) || !knownKind(header.kind()) || !headerSound(header))
        return false;
    if (header.kind() == 0)
        return size == kHeaderSize;
    if (size < kPointsOffset)
        return false;
    const int n = pointCount(bytes);
    if (n < kMinPoints || n > kMaxPoints || (header.kind() == 5 && n != kBarrelPoints))
        return false;
    const size_t listsEnd = kPointsOffset + size_t(n) * 32;
    if (size < listsEnd || (header.kind() != 4 && size != listsEnd))
        return false;
    const PointList anchors = readPoints(bytes, false, n);
    const PointList controls = readPoints(bytes, true, n);
    for (int k = 0; k < n; ++k)
        if (!sound(anchors[k].x) || !sound(anchors[k].y) || !sound(controls[k].x) || !sound(controls[k].y))
            return false;
    // Every writer puts the undeformed grid's corners first
    const int corners[4][2] = {{0, 0}, {0, kDenseLast}, {kDenseLast, 0}, {kDenseLast, kDenseLast}};
    for (int k = 0; k < 4; ++k)
        if (anchors[k] != undeformedNode(header.original, corners[k][0], corners[k][1]))
            return false;
    if (header.kind() != 4)
        return true;
    std::vector<CControlPoint> records;
    int rows = 0, columns = 0;
    return CControlPoint::readList(bytes, size, listsEnd, n, records, rows, columns);
}

void CWarpBlob::appendInt32(std::vector<uint8_t> &out, int32_t v)
{
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

void CWarpBlob::appendDouble(std::vector<uint8_t> &out, double v)
{
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

void CWarpBlob::appendHeader(std::vector<uint8_t> &out, const Header &header, int kind)
{
    out.push_back(uint8_t(0x10 | (kind & 0x0f)));
    appendInt32(out, header.width);
    appendInt32(out, header.height);
    for (const Rect *r : {&header.original, &header.view, &header.window}) {
        appendDouble(out, r->x);
        appendDouble(out, r->y);
        appendDouble(out, r->w);
        appendDouble(out, r->h);
    }
    out.insert(out.end(), header.border, header.border + 4);
    out.insert(out.end(), header.interior, header.interior + 4);
}

void CWarpBlob::appendPoints(std::vector<uint8_t> &out, const PointList &anchors, const PointList &controls)
{
    appendInt32(out, int32_t(anchors.size()));
    for (const PointList *list : {&anchors, &controls})
        for (const Point &p : *list) {
            appendDouble(out, p.x);
            appendDouble(out, p.y);
        }
}

} // namespace Meshfold
