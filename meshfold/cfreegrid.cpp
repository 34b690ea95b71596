#include "cfreegrid.h"

#include "sharedtables.h"

#include <tuple>

namespace Meshfold {

namespace {
size_t at(int i, int j)
{
    return size_t(i) * kDense + j;
}

// The boundary nodes of the cell with top-left dense node (i0, j0) spanning a rows and b columns:
// top row, bottom row, then the left and the right column without their ends.
template <typename Grid>
void cellBoundary(const Grid &grid, int i0, int j0, int a, int b, PointList &out)
{
    out.clear();
    for (int t = 0; t <= b; ++t)
        out.push_back(grid[at(i0, j0 + t)]);
    for (int t = 0; t <= b; ++t)
        out.push_back(grid[at(i0 + a, j0 + t)]);
    for (int s = 1; s < a; ++s)
        out.push_back(grid[at(i0 + s, j0)]);
    for (int s = 1; s < a; ++s)
        out.push_back(grid[at(i0 + s, j0 + b)]);
}

std::shared_ptr<CFreeGrid::Tables> makeTables(const PointList &undeformed, int rows, int columns)
{
    auto t = std::make_shared<CFreeGrid::Tables>();
    t->a = kDenseLast / rows;
    t->b = kDenseLast / columns;
    cellBoundary(undeformed, 0, 0, t->a, t->b, t->boundary);
    t->boundaryCount = int(t->boundary.size());
    const size_t inner = size_t(t->a - 1) * size_t(t->b - 1);
    t->weights.resize(inner * size_t(t->boundaryCount));
    t->inverseSum.resize(inner);
    t->centroid.resize(inner);
    t->offset.resize(inner);
    t->radius.resize(inner);
    size_t n = 0;
    for (int i = 1; i < t->a; ++i)
        for (int j = 1; j < t->b; ++j, ++n) {
            const Point v = undeformed[at(i, j)];
            double *w = &t->weights[n * size_t(t->boundaryCount)];
            double sum = 0;
            Point centroid(0, 0);
            for (int k = 0; k < t->boundaryCount; ++k) {
                const Point d = t->boundary[size_t(k)] - v;
                const double d2 = d.x * d.x + d.y * d.y;
                w[k] = d2 == 0 ? 999.0 : 1.0 / std::pow(d2, 1.2);
                sum += w[k];
                centroid += w[k] * t->boundary[size_t(k)];
            }
            t->inverseSum[n] = 1.0 / sum;
            t->centroid[n] = centroid / sum;
            t->offset[n] = v - t->centroid[n];
            t->radius[n] = cv::norm(t->offset[n]);
        }
    return t;
}
} // namespace

void CFreeGrid::reset(const PointList &undeformed, const Rect &orig)
{
    m_undeformed = undeformed;
    m_warped = undeformed;
    m_orig = orig;
    const double height = m_undeformed[at(kDenseLast, 0)].y - m_undeformed[at(0, 0)].y;
    const double width = m_undeformed[at(0, kDenseLast)].x - m_undeformed[at(0, 0)].x;
    m_epsilon = 1.0 / (height * width);
}

double CFreeGrid::polyline(int fixed, int from, int to, bool alongColumn) const
{
    double length = 0;
    for (int k = from; k < to; ++k) {
        const Point &a = alongColumn ? m_warped[at(k, fixed)] : m_warped[at(fixed, k)];
        const Point &b = alongColumn ? m_warped[at(k + 1, fixed)] : m_warped[at(fixed, k + 1)];
        length += cv::norm(b - a);
    }
    return length;
}

int CFreeGrid::createPoint(int i, int j, int top, int right, int bottom, int left)
{
    CControlPoint point;
    point.position = m_warped[at(i, j)];
    point.row = i;
    point.column = j;
    const auto addHandle = [&](double length, const Point &neighbour, int steps, int code) {
        const Point towards = neighbour - point.position;
        const double distance = cv::norm(towards);
        if (length > 0 && distance > 0) {
            point.ends.push_back(point.position + towards * (length / distance) / 3);
            point.spacing.push_back((distance / length) * steps / 3);
        } else { // a polyline of zero length: the handle on the point
            point.ends.push_back(point.position);
            point.spacing.push_back(CControlPoint::kSpacingMiddle);
        }
        point.codes.push_back(code);
    };
    if (i != 0)
        addHandle(polyline(j, top, i, true), m_warped[at(i - 1, j)], i - top, CControlPoint::Up);
    if (i != kDenseLast)
        addHandle(polyline(j, i, bottom, true), m_warped[at(i + 1, j)], bottom - i, CControlPoint::Down);
    if (j != 0)
        addHandle(polyline(i, left, j, false), m_warped[at(i, j - 1)], j - left, CControlPoint::Left);
    if (j != kDenseLast)
        addHandle(polyline(i, j, right, false), m_warped[at(i, j + 1)], right - j, CControlPoint::Right);
    m_points.push_back(std::move(point));
    return int(m_points.size()) - 1;
}

void CFreeGrid::rebuildUniform()
{
    m_points.clear();
    const int sr = kDenseLast / m_rows, sc = kDenseLast / m_columns;
    for (int r = 0; r <= m_rows; ++r)
        for (int c = 0; c <= m_columns; ++c)
            createPoint(r * sr, c * sc, r == 0 ? 0 : (r - 1) * sr, c == m_columns ? kDenseLast : (c + 1) * sc,
                        r == m_rows ? kDenseLast : (r + 1) * sr, c == 0 ? 0 : (c - 1) * sc);
}

void CFreeGrid::recount()
{
    int inFirstColumn = 0, inFirstRow = 0;
    for (const CControlPoint &p : m_points) {
        inFirstColumn += p.column == 0;
        inFirstRow += p.row == 0;
    }
    m_rows = inFirstColumn - 1;
    m_columns = inFirstRow - 1;
}

void CFreeGrid::buildTables()
{
    const Rect &o = m_orig;
    m_tables = SharedTables<std::tuple<double, double, double, double, int, int>, Tables>::get(
        std::make_tuple(o.x, o.y, o.w, o.h, m_rows, m_columns),
        [this] { return makeTables(m_undeformed, m_rows, m_columns); });
}

void CFreeGrid::computeEdge(const CControlPoint &p1, const CControlPoint &p2, bool horizontal)
{
    const int h1 = p1.handleWithCode(horizontal ? CControlPoint::Right : CControlPoint::Down);
    const int h2 = p2.handleWithCode(horizontal ? CControlPoint::Left : CControlPoint::Up);
    const Point e1 = h1 >= 0 ? p1.ends[size_t(h1)] : p1.position;
    const Point e2 = h2 >= 0 ? p2.ends[size_t(h2)] : p2.position;
    const double t1 = h1 >= 0 ? p1.spacing[size_t(h1)] : CControlPoint::kSpacingMiddle;
    const double t2 = 1 - (h2 >= 0 ? p2.spacing[size_t(h2)] : CControlPoint::kSpacingMiddle);
    const int n = std::abs(p2.row - p1.row) + std::abs(p2.column - p1.column);
    const int m = 10 * (n + 1);
    if (n < 1 || m > kSamples)
        return;
    const Point &p0 = p1.position, &p3 = p2.position;
    for (int k = 0; k < m; ++k) {
        const double u = k / double(m - 1), v = 1 - u;
        m_samples[size_t(k)] = v * v * v * p0 + 3 * u * v * v * e1 + 3 * u * u * v * e2 + u * u * u * p3;
    }
    m_lengths[0] = 0;
    for (int k = 1; k < m; ++k)
        m_lengths[size_t(k)] = m_lengths[size_t(k) - 1] + cv::norm(m_samples[size_t(k)] - m_samples[size_t(k) - 1]);
    const auto node = [&](int s) -> Point & {
        return horizontal ? m_warped[at(p1.row, p1.column + s)] : m_warped[at(p1.row + s, p1.column)];
    };
    node(0) = m_samples[0];
    int k = 1;
    for (int s = 1; s <= n; ++s) {
        const double b = double(s) / n;
        const double f = b * b * b + 3 * t1 * b * (1 - b) * (1 - b) + 3 * t2 * b * b * (1 - b);
        const double target = f * m_lengths[size_t(m) - 1];
        while (k < m && m_lengths[size_t(k)] < target)
            ++k;
        if (k >= m) {
            node(s) = m_samples[size_t(m) - 1];
            continue;
        }
        const double span = m_lengths[size_t(k)] - m_lengths[size_t(k) - 1];
        const Point &a = m_samples[size_t(k) - 1];
        // Equal cumulative lengths take the earlier sample
        node(s) = span > 0 ? a + (m_samples[size_t(k)] - a) * ((target - m_lengths[size_t(k) - 1]) / span) : a;
    }
}

void CFreeGrid::fillCell(int r, int c)
{
    const Tables &t = *m_tables;
    PointList q;
    cellBoundary(m_warped, r * t.a, c * t.b, t.a, t.b, q);
    const int count = t.boundaryCount;
    // Both boundaries relative to their first node (the result does not depend on the origin),
    // as separate coordinate arrays
    const Point q0 = q[0], p0 = t.boundary[0];
    const size_t size = static_cast<size_t>(count);
    std::vector<double> qx(size), qy(size), px(size), py(size);
    for (int k = 0; k < count; ++k) {
        qx[size_t(k)] = q[size_t(k)].x - q0.x;
        qy[size_t(k)] = q[size_t(k)].y - q0.y;
        px[size_t(k)] = t.boundary[size_t(k)].x - p0.x;
        py[size_t(k)] = t.boundary[size_t(k)].y - p0.y;
    }
    size_t n = 0;
    for (int i = 1; i < t.a; ++i)
        for (int j = 1; j < t.b; ++j, ++n) {
            const double *w = &t.weights[n * size_t(count)];
            // With P = p - p* and Q = q - q*: A11 = A22 = w (P . d), A12 = -A21 = w (P x d), and
            // f = sum (Qx A11 + Qy A21, Qx A12 + Qy A22). As the weighted P sum to zero, f needs
            // only the weighted sums of q, of q_a p_b, and p*.
            double sx = 0, sy = 0, mxx = 0, mxy = 0, myx = 0, myy = 0;
            for (int k = 0; k < count; ++k) {
                const double wx = w[k] * qx[size_t(k)], wy = w[k] * qy[size_t(k)];
                sx += wx;
                sy += wy;
                mxx += wx * px[size_t(k)];
                mxy += wx * py[size_t(k)];
                myx += wy * px[size_t(k)];
                myy += wy * py[size_t(k)];
            }
            const Point pStar = t.centroid[n] - p0;
            const double cxx = mxx - sx * pStar.x, cxy = mxy - sx * pStar.y;
            const double cyx = myx - sy * pStar.x, cyy = myy - sy * pStar.y;
            const double dx = t.offset[n].x, dy = t.offset[n].y;
            const double fx = dx * cxx + dy * cxy - dy * cyx + dx * cyy;
            const double fy = dy * cxx - dx * cxy + dx * cyx + dy * cyy;
            const Point qStar = q0 + Point(sx, sy) * t.inverseSum[n];
            const double length = std::sqrt(fx * fx + fy * fy);
            Point &node = m_warped[at(r * t.a + i, c * t.b + j)];
            node = length < m_epsilon ? qStar : qStar + t.radius[n] * Point(fx, fy) / length;
        }
}

void CFreeGrid::recompute()
{
    const int perRow = m_columns + 1;
    if (m_rows < 1 || m_columns < 1 || int(m_points.size()) != (m_rows + 1) * perRow)
        return;
    const auto point = [&](int r, int c) -> const CControlPoint & { return m_points[size_t(r) * perRow + c]; };
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            computeEdge(point(r, c), point(r, c + 1), true);
            computeEdge(point(r + 1, c), point(r + 1, c + 1), true);
            computeEdge(point(r, c), point(r + 1, c), false);
            computeEdge(point(r, c + 1), point(r + 1, c + 1), false);
        }
    if (!m_tables || m_tables->a != kDenseLast / m_rows || m_tables->b != kDenseLast / m_columns)
        return;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            fillCell(r, c);
}

} // namespace Meshfold
