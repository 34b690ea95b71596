#include "ccomplexwarpimpl.h"

#include <opencv2/imgproc.hpp>

namespace Meshfold {

namespace {
constexpr int kMaxIntervals = kDisplay - 1; // 32
} // namespace

CComplexWarpImpl::CComplexWarpImpl(int width, int height, float aspect) : CWarpImpl(Complex)
{
    initNew(width, height, aspect);
    m_grid.reset(m_undeformed, m_orig);
    updateWarpMap(m_grid.warped(), false);
    m_grid.setShape(1, 1);
    m_grid.rebuildUniform();
    m_grid.buildTables();
    m_selected = -1;
    redrawPictures();
    pushStatus();
}

CComplexWarpImpl::CComplexWarpImpl(int size, const unsigned char *bytes) : CWarpImpl(Complex)
{
    const Restore restore = initRestore(size, bytes);
    m_grid.reset(m_undeformed, m_orig);
    const int kind = restore == Restore::Blob && (bytes[0] >> 4) == 1 ? (bytes[0] & 0x0f) : 0;
    bool read = false;
    if (kind == Complex) {
        const int n = CWarpBlob::pointCount(bytes);
        int rows = 0, columns = 0;
        read = CControlPoint::readList(bytes, size_t(size), CWarpBlob::kPointsOffset + size_t(n) * 32, n,
                                       m_grid.points(), rows, columns);
        m_grid.setShape(rows, columns);
    } else if (kind != 0) {
        // Corner points over the whole grid, then moved to the writer's corners
        const PointList corners = CWarpBlob::readPoints(bytes, true, 4);
        m_grid.setShape(1, 1);
        m_grid.points().clear();
        const int nodes[4][2] = {{0, 0}, {0, kDenseLast}, {kDenseLast, 0}, {kDenseLast, kDenseLast}};
        for (int k = 0; k < 4; ++k) {
            const int index = m_grid.createPoint(nodes[k][0], nodes[k][1], 0, kDenseLast, kDenseLast, 0);
            CControlPoint &point = m_grid.points()[size_t(index)];
            point.activePart = CControlPoint::ThePoint;
            point.moveActive(corners[size_t(k)]);
        }
        read = true;
    }
    if (!read) {
        m_grid.setShape(1, 1);
        m_grid.rebuildUniform();
    }
    m_grid.buildTables();
    m_grid.recompute();
    refreshView();
    updateTransforms();
    updateWarpMap(m_grid.warped(), false);
    m_selected = -1;
    redrawPictures();
    m_blob.clear();
    pushStatus();
}

void CComplexWarpImpl::refreshView()
{
    PointList extra;
    if (m_selected >= 0) {
        const CControlPoint &p = m_grid.points()[size_t(m_selected)];
        extra.push_back(p.position);
        for (size_t i = 0; i < p.ends.size(); ++i) {
            extra.push_back(p.ends[i]);
            extra.push_back(p.knobPosition(int(i)));
        }
    }
    refreshViewRange(m_grid.warped(), extra);
}

void CComplexWarpImpl::refresh()
{
    m_grid.recompute();
    refreshView();
    updateTransforms();
    updateWarpMap(m_grid.warped(), false);
    redrawPictures();
}

void CComplexWarpImpl::mouseDown(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Point p = windowToWarp(x, y);
    std::vector<CControlPoint> &points = m_grid.points();
    if (m_selected >= 0) {
        m_dragging = points[size_t(m_selected)].hitTest(p);
        if (m_dragging)
            return;
    }
    m_selected = -1;
    double best = CControlPoint::kHitSquared;
    for (size_t k = 0; k < points.size(); ++k) {
        const Point d = points[k].position - p;
        const double d2 = d.x * d.x + d.y * d.y;
        if (d2 < best) {
            best = d2;
            m_selected = int(k);
        }
    }
    if (m_selected >= 0) {
        m_dragging = true;
        points[size_t(m_selected)].activePart = CControlPoint::ThePoint;
    }
    redrawPictures();
}

void CComplexWarpImpl::mouseMove(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dragging || m_selected < 0)
        return;
    m_grid.points()[size_t(m_selected)].moveActive(windowToWarp(x, y));
    m_grid.recompute();
    updateWarpMap(m_grid.warped(), true);
    redrawPictures();
}

void CComplexWarpImpl::mouseUp(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dragging)
        return;
    m_dragging = false;
    refreshView();
    updateTransforms();
    updateWarpMap(m_grid.warped(), false);
    redrawPictures();
    pushStatus();
}

void CComplexWarpImpl::getPointPosition(float *x, float *y) const
{
    if (m_selected < 0)
        return;
    const Point p = m_grid.points()[size_t(m_selected)].activePosition();
    if (x)
        *x = float(p.x);
    if (y)
        *y = float(p.y);
}

void CComplexWarpImpl::moveSelectedTo(const Point &target)
{
    m_grid.points()[size_t(m_selected)].moveActive(target);
    refresh();
    pushStatus();
}

void CComplexWarpImpl::movePointDelta(float dx, float dy)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected >= 0)
        moveSelectedTo(m_grid.points()[size_t(m_selected)].activePosition() + Point(dx, dy));
}

void CComplexWarpImpl::movePointTo(float x, float y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected >= 0)
        moveSelectedTo(Point(x, y));
}

void CComplexWarpImpl::restructure(int rows, int columns, bool reset)
{
    m_grid.releaseTables();
    if (reset)
        m_grid.warped() = m_grid.undeformed();
    m_grid.setShape(rows, columns);
    m_grid.rebuildUniform();
    m_grid.buildTables();
    m_selected = -1;
    m_dragging = false;
    refresh();
    pushStatus();
}

void CComplexWarpImpl::addHorizontalPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_grid.columns() < kMaxIntervals)
        restructure(m_grid.rows(), m_grid.columns() * 2, false);
}

void CComplexWarpImpl::deleteHorizontalPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_grid.columns() != 1)
        restructure(m_grid.rows(), m_grid.columns() / 2, false);
}

void CComplexWarpImpl::addVerticalPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_grid.rows() < kMaxIntervals)
        restructure(m_grid.rows() * 2, m_grid.columns(), false);
}

void CComplexWarpImpl::deleteVerticalPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_grid.rows() != 1)
        restructure(m_grid.rows() / 2, m_grid.columns(), false);
}

void CComplexWarpImpl::deleteAddedPoints()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    restructure(1, 1, false);
}

void CComplexWarpImpl::statusReset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    restructure(1, 1, true);
}

void CComplexWarpImpl::loadStep(const std::vector<CControlPoint> *step)
{
    if (!step)
        return;
    m_grid.points() = *step;
    m_grid.releaseTables();
    m_grid.recount();
    m_grid.buildTables();
    m_selected = -1;
    m_dragging = false;
    refresh();
}

void CComplexWarpImpl::statusUndo()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadStep(m_history.undo());
}

void CComplexWarpImpl::statusRedo()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadStep(m_history.redo());
}

void CComplexWarpImpl::drawOverlay(cv::Mat &picture, Mode mode) const
{
    for (CDrawMarker *marker : {&m_pointMarker, &m_knobMarker, &m_endMarker, &m_selectedMarker})
        sizeMarker(*marker, picture);
    const auto mapped = [&](const Point &p) { return toPicture(p, mode, picture.cols, picture.rows); };
    const auto centre = [&](const Point &p) {
        const Point m = mapped(p);
        return cv::Point(roundAway(m.x), roundAway(m.y));
    };
    const cv::Scalar lineColour(m_handleColour[0], m_handleColour[1], m_handleColour[2], m_handleColour[3]);
    const std::vector<CControlPoint> &points = m_grid.points();
    for (size_t k = 0; k < points.size(); ++k) {
        const CControlPoint &p = points[k];
        const cv::Point at = centre(p.position);
        if (int(k) != m_selected) {
            m_pointMarker.draw(picture, at.x, at.y, false);
            continue;
        }
        m_selectedMarker.draw(picture, at.x, at.y, p.activePart == CControlPoint::ThePoint);
        for (size_t i = 0; i < p.ends.size(); ++i) {
            cv::line(picture, drawPosition(mapped(p.position)), drawPosition(mapped(p.ends[i])), lineColour, 1,
                     cv::LINE_AA);
            const bool active = p.activeHandle == int(i);
            const cv::Point end = centre(p.ends[i]);
            m_endMarker.draw(picture, end.x, end.y, active && p.activePart == CControlPoint::HandleEnd);
            const cv::Point knob = centre(p.knobPosition(int(i)));
            m_knobMarker.draw(picture, knob.x, knob.y, active && p.activePart == CControlPoint::Knob);
        }
    }
}

void CComplexWarpImpl::writeBlobBody(std::vector<uint8_t> &out)
{
    std::vector<CControlPoint> &points = m_grid.points();
    const int perRow = m_grid.columns() + 1;
    const int last = int(points.size()) - 1;
    std::vector<int> order = {0, perRow - 1, last - perRow + 1, last};
    for (int k = 0; k <= last; ++k)
        if (k != order[0] && k != order[1] && k != order[2] && k != order[3])
            order.push_back(k);
    PointList anchors, controls;
    for (int k : order) {
        const size_t node = size_t(points[size_t(k)].row) * kDense + size_t(points[size_t(k)].column);
        anchors.push_back(m_grid.undeformed()[node]);
        controls.push_back(m_grid.warped()[node]);
    }
    CWarpBlob::appendPoints(out, anchors, controls);
    for (CControlPoint &p : points)
        p.write(out);
}

} // namespace Meshfold
