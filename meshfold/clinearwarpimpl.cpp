#include "clinearwarpimpl.h"

#include <set>

namespace Meshfold {

namespace {
// Homogeneous point with the mark of the control grid's cell.
struct Cell {
    double x = 0, y = 0, w = 1;
    int mark = 0; // 0 unknown, 1 control point, 2 completed on an edge, 3 completed inside
};

cv::Vec3d cross(const cv::Vec3d &a, const cv::Vec3d &b)
{
    return a.cross(b);
}

// The odd multiples of step below 32.
std::vector<int> oddMultiples(int step)
{
    std::vector<int> v;
    for (int m = step; m < kDisplayLast; m += 2 * step)
        v.push_back(m);
    return v;
}

// 0, step, 2 step, ... below 32, and 32.
std::vector<int> levelLines(int step)
{
    std::vector<int> v;
    for (int m = 0; m < kDisplayLast; m += step)
        v.push_back(m);
    v.push_back(kDisplayLast);
    return v;
}
} // namespace

CLinearWarpImpl::CLinearWarpImpl(int width, int height, float aspect) : CGridWarpCore(Linear, width, height, aspect) {}

CLinearWarpImpl::CLinearWarpImpl(int size, const unsigned char *bytes) : CGridWarpCore(Linear, size, bytes)
{
    const int kind = m_restore == Restore::Blob ? (bytes[0] & 0x0f) : 0;
    PointList anchors, controls;
    if (kind == 0) {
        anchors = controls = corners();
    } else {
        const int count = kind == Barrel ? 4 : CWarpBlob::pointCount(bytes);
        anchors = CWarpBlob::readPoints(bytes, false, count);
        controls = CWarpBlob::readPoints(bytes, true, count);
    }
    // An anchor on no display node, or one seen before, goes with its control entry
    std::set<std::pair<int, int>> seen;
    for (size_t k = 0; k < anchors.size(); ++k) {
        const cv::Point cell = displayCell(anchors[k]);
        if (cell.x < 0 || !seen.insert({cell.x, cell.y}).second)
            continue;
        m_anchors.push_back(anchors[k]);
        m_controls.push_back(controls[k]);
    }
    if (m_anchors.size() < 4 || displayCell(m_anchors[0]) != cv::Point(0, 0) ||
        displayCell(m_anchors[1]) != cv::Point(0, kDisplayLast) || displayCell(m_anchors[2]) != cv::Point(kDisplayLast, 0) ||
        displayCell(m_anchors[3]) != cv::Point(kDisplayLast, kDisplayLast))
        m_anchors = m_controls = corners();
    finishRestore(false);
}

cv::Point CLinearWarpImpl::displayCell(const Point &anchor) const
{
    const int c = roundAway((anchor.x - m_orig.x) / (m_orig.w / kDenseLast) / 4);
    const int r = roundAway((anchor.y - m_orig.y) / (m_orig.h / kDenseLast) / 4);
    if (r >= 0 && r < kDisplay && c >= 0 && c < kDisplay && undeformedNode(m_orig, 4 * r, 4 * c) == anchor)
        return {r, c};
    for (int rr = 0; rr < kDisplay; ++rr)
        for (int cc = 0; cc < kDisplay; ++cc)
            if (undeformedNode(m_orig, 4 * rr, 4 * cc) == anchor)
                return {rr, cc};
    return {-1, -1};
}

void CLinearWarpImpl::computeGrid()
{
    // Matching and the control rows and columns
    std::vector<cv::Point> match(m_anchors.size());
    std::vector<int> rows, columns;
    for (size_t k = 0; k < m_anchors.size(); ++k) {
        const cv::Point cell = displayCell(m_anchors[k]);
        match[k] = cv::Point(4 * cell.y, 4 * cell.x); // (dense column, dense row)
        if (cell.x < 0)
            continue;
        rows.push_back(4 * cell.x);
        columns.push_back(4 * cell.y);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    const int nR = int(rows.size()), nC = int(columns.size());
    if (nR < 2 || nC < 2)
        return;
    std::vector<Cell> grid(size_t(nR) * nC);
    const auto at = [&](int r, int c) -> Cell & { return grid[size_t(r) * nC + c]; };
    for (size_t k = 0; k < m_anchors.size(); ++k) {
        if (match[k].x < 0)
            continue;
        const int r = int(std::lower_bound(rows.begin(), rows.end(), match[k].y) - rows.begin());
        const int c = int(std::lower_bound(columns.begin(), columns.end(), match[k].x) - columns.begin());
        at(r, c) = Cell{m_controls[k].x, m_controls[k].y, 1, 1};
    }
    // Outer rows, then outer columns, from the nearest control points on either side
    const auto between = [](const Cell &a, const Cell &b, double t) {
        return Cell{(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, 1, 2};
    };
    if (nC > 2)
        for (int c = 1; c <= nC - 2; ++c)
            for (int r : {0, nR - 1}) {
                if (at(r, c).mark != 0)
                    continue;
                int lo = c - 1, hi = c + 1;
                while (lo > 0 && at(r, lo).mark != 1)
                    --lo;
                while (hi < nC - 1 && at(r, hi).mark != 1)
                    ++hi;
                const double t = double(columns[c] - columns[lo]) / (columns[hi] - columns[lo]);
                at(r, c) = between(at(r, lo), at(r, hi), t);
            }
    if (nR > 2)
        for (int r = 1; r <= nR - 2; ++r)
            for (int c : {0, nC - 1}) {
                if (at(r, c).mark != 0)
                    continue;
                int lo = r - 1, hi = r + 1;
                while (lo > 0 && at(lo, c).mark != 1)
                    --lo;
                while (hi < nR - 1 && at(hi, c).mark != 1)
                    ++hi;
                const double t = double(rows[r] - rows[lo]) / (rows[hi] - rows[lo]);
                at(r, c) = between(at(lo, c), at(hi, c), t);
            }
    // Inside: where the row line and the column line through the nearest known cells cross
    if (nR > 2 && nC > 2)
        for (int r = 1; r <= nR - 2; ++r)
            for (int c = 1; c <= nC - 2; ++c) {
                if (at(r, c).mark != 0)
                    continue;
                const auto known = [&](int rr, int cc) { return at(rr, cc).mark == 1 || at(rr, cc).mark == 2; };
                int left = c - 1, right = c + 1, above = r - 1, below = r + 1;
                while (left > 0 && !known(r, left))
                    --left;
                while (right < nC - 1 && !known(r, right))
                    ++right;
                while (above > 0 && !known(above, c))
                    --above;
                while (below < nR - 1 && !known(below, c))
                    ++below;
                const Cell *used[4] = {&at(r, left), &at(r, right), &at(above, c), &at(below, c)};
                const auto vec = [](const Cell *p) { return cv::Vec3d(p->x, p->y, p->w); };
                const cv::Vec3d p = cross(cross(vec(used[0]), vec(used[1])), cross(vec(used[2]), vec(used[3])));
                Cell result{0, 0, 1, 3};
                if (p[2] != 0 && std::isfinite(p[0] / p[2]) && std::isfinite(p[1] / p[2])) {
                    result.x = p[0] / p[2];
                    result.y = p[1] / p[2];
                } else { // parallel lines: the mean of the four cells
                    for (const Cell *u : used) {
                        result.x += u->x / 4;
                        result.y += u->y / 4;
                    }
                }
                at(r, c) = result;
            }
    // Bilinear fill of every control cell
    for (int a = 0; a + 1 < nR; ++a)
        for (int b = 0; b + 1 < nC; ++b) {
            const Point p00(at(a, b).x, at(a, b).y), p01(at(a, b + 1).x, at(a, b + 1).y);
            const Point p10(at(a + 1, b).x, at(a + 1, b).y), p11(at(a + 1, b + 1).x, at(a + 1, b + 1).y);
            const Point twist = p11 - p01 - p10 + p00;
            for (int i = rows[a]; i <= rows[a + 1]; ++i) {
                const double s = double(i - rows[a]) / (rows[a + 1] - rows[a]);
                for (int j = columns[b]; j <= columns[b + 1]; ++j) {
                    const double t = double(j - columns[b]) / (columns[b + 1] - columns[b]);
                    m_warped[size_t(i) * kDense + j] = p00 + s * (p10 - p00) + t * (p01 - p00) + s * t * twist;
                }
            }
        }
}

void CLinearWarpImpl::mouseMove(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dragging || m_selected < 0)
        return;
    m_controls[size_t(m_selected)] = windowToWarp(x, y);
    computeGrid();
    updateWarpMap(m_warped, true);
    redrawPictures();
}

void CLinearWarpImpl::mouseCtrlClick(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    PointList nodes;
    nodes.reserve(size_t(kDisplay) * kDisplay);
    for (int r = 0; r < kDisplay; ++r)
        for (int c = 0; c < kDisplay; ++c)
            nodes.push_back(displayNode(m_warped, r, c));
    const int hit = hitPoint(nodes, x, y);
    if (hit < 0)
        return;
    const int r = hit / kDisplay, c = hit % kDisplay;
    if (occupancy()[size_t(hit)])
        return;
    m_anchors.push_back(displayNode(m_undeformed, r, c));
    m_controls.push_back(nodes[size_t(hit)]);
    m_selected = int(m_controls.size()) - 1;
    computeGrid();
    commit(false);
}

void CLinearWarpImpl::deletePoint()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected < 4 || m_selected >= int(m_controls.size()))
        return;
    m_anchors.erase(m_anchors.begin() + m_selected);
    m_controls.erase(m_controls.begin() + m_selected);
    commitStructure();
}

void CLinearWarpImpl::moveSelected(const Point &p)
{
    m_controls[size_t(m_selected)] = p;
    computeGrid();
    commit(true);
}

void CLinearWarpImpl::movePointDelta(float dx, float dy)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected >= 0)
        moveSelected(m_controls[size_t(m_selected)] + Point(dx, dy));
}

void CLinearWarpImpl::movePointTo(float x, float y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected >= 0)
        moveSelected(Point(x, y));
}

std::vector<char> CLinearWarpImpl::occupancy() const
{
    std::vector<char> occupied(size_t(kDisplay) * kDisplay, 0);
    for (const Point &a : m_anchors) {
        const cv::Point cell = displayCell(a);
        if (cell.x >= 0)
            occupied[size_t(cell.x) * kDisplay + cell.y] = 1;
    }
    return occupied;
}

void CLinearWarpImpl::recountLevels(const std::vector<char> &occupied)
{
    const auto has = [&](int r, int c) { return occupied[size_t(r) * kDisplay + c] != 0; };
    m_columnLevel = 0;
    for (int level = 1; level <= 5; ++level) {
        bool complete = true;
        for (int c : oddMultiples(kDisplay >> level))
            complete = complete && has(0, c) && has(kDisplayLast, c);
        if (!complete)
            break;
        m_columnLevel = level;
    }
    const std::vector<int> columns = levelLines(kDisplay >> m_columnLevel);
    m_rowLevel = 0;
    for (int level = 1; level <= 5; ++level) {
        bool complete = true;
        for (int r : oddMultiples(kDisplay >> level))
            for (int c : columns)
                complete = complete && has(r, c);
        if (!complete)
            break;
        m_rowLevel = level;
    }
}

void CLinearWarpImpl::findFinestSteps(const std::vector<char> &occupied)
{
    const auto has = [&](int r, int c) { return occupied[size_t(r) * kDisplay + c] != 0; };
    m_finestColumnStep = 32;
    for (int s = 1; s <= 16 && m_finestColumnStep == 32; s *= 2)
        for (int r = 0; r < kDisplay; ++r)
            for (int c : oddMultiples(s))
                if (has(r, c))
                    m_finestColumnStep = s;
    const std::vector<int> columns = levelLines(m_finestColumnStep);
    m_finestRowStep = 32;
    for (int t = 1; t <= 16 && m_finestRowStep == 32; t *= 2)
        for (int r : oddMultiples(t))
            for (int c : columns)
                if (has(r, c))
                    m_finestRowStep = t;
}

void CLinearWarpImpl::appendNodes(const std::vector<int> &rows, const std::vector<int> &columns)
{
    std::vector<char> occupied = occupancy();
    for (int r : rows)
        for (int c : columns) {
            char &here = occupied[size_t(r) * kDisplay + c];
            if (here)
                continue;
            here = 1;
            m_anchors.push_back(displayNode(m_undeformed, r, c));
            m_controls.push_back(displayNode(m_warped, r, c));
        }
}

void CLinearWarpImpl::removeNodes(const std::vector<int> &rows, const std::vector<int> &columns)
{
    std::set<std::pair<int, int>> doomed;
    for (int r : rows)
        for (int c : columns)
            doomed.insert({r, c});
    PointList anchors, controls;
    for (size_t k = 0; k < m_anchors.size(); ++k) {
        const cv::Point cell = displayCell(m_anchors[k]);
        if (k >= 4 && doomed.count({cell.x, cell.y}))
            continue;
        anchors.push_back(m_anchors[k]);
        controls.push_back(m_controls[k]);
    }
    m_anchors.swap(anchors);
    m_controls.swap(controls);
}

void CLinearWarpImpl::commitStructure()
{
    computeGrid();
    m_selected = -1;
    commit(true);
}

void CLinearWarpImpl::addHorizontalPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    recountLevels(occupancy());
    ++m_columnLevel;
    const int s = kDisplay >> m_columnLevel;
    if (s == 0)
        return;
    appendNodes(levelLines(kDisplay >> m_rowLevel), oddMultiples(s));
    commitStructure();
}

void CLinearWarpImpl::addVerticalPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    recountLevels(occupancy());
    ++m_rowLevel;
    const int t = kDisplay >> m_rowLevel;
    if (t == 0)
        return;
    appendNodes(oddMultiples(t), levelLines(kDisplay >> m_columnLevel));
    commitStructure();
}

void CLinearWarpImpl::deleteHorizontalPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    findFinestSteps(occupancy());
    if (m_finestColumnStep >= 32)
        return;
    removeNodes(levelLines(m_finestRowStep), oddMultiples(m_finestColumnStep));
    commitStructure();
}

void CLinearWarpImpl::deleteVerticalPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    findFinestSteps(occupancy());
    if (m_finestRowStep >= 32)
        return;
    removeNodes(oddMultiples(m_finestRowStep), levelLines(m_finestColumnStep));
    commitStructure();
}

void CLinearWarpImpl::deleteAddedPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_anchors.resize(4);
    m_controls.resize(4);
    commitStructure();
}

} // namespace Meshfold
