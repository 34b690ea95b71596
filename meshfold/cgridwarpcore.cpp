#include "cgridwarpcore.h"

namespace Meshfold {

CGridWarpCore::CGridWarpCore(CImageWarpType kind, int width, int height, float aspect) : CWarpImpl(kind)
{
    initNew(width, height, aspect);
    m_warped = m_undeformed;
    m_anchors = m_controls = corners();
    updateWarpMap(m_warped, false);
    redrawPictures();
    pushStatus();
}

CGridWarpCore::CGridWarpCore(CImageWarpType kind, int size, const unsigned char *bytes) : CWarpImpl(kind)
{
    m_restore = initRestore(size, bytes);
    m_warped.assign(size_t(kDense) * kDense, Point(0, 0));
}

PointList CGridWarpCore::corners() const
{
    return {m_undeformed[0], m_undeformed[kDenseLast], m_undeformed[size_t(kDenseLast) * kDense],
            m_undeformed[size_t(kDenseLast) * kDense + kDenseLast]};
}

void CGridWarpCore::finishRestore(bool refit)
{
    computeGrid();
    if (refit)
        refreshView();
    updateTransforms();
    updateWarpMap(m_warped, false);
    m_selected = -1;
    m_blob.clear();
    redrawPictures();
    pushStatus();
}

void CGridWarpCore::commit(bool refit)
{
    if (refit) {
        refreshView();
        updateTransforms();
    }
    updateWarpMap(m_warped, false);
    redrawPictures();
    pushStatus();
}

void CGridWarpCore::loadStep(const PointLists *step)
{
    if (!step)
        return;
    m_controls = step->controls;
    m_anchors = step->anchors;
    computeGrid();
    refreshView();
    updateTransforms();
    updateWarpMap(m_warped, false);
    m_selected = -1;
    redrawPictures();
}

void CGridWarpCore::statusUndo()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadStep(m_history.undo());
}

void CGridWarpCore::statusRedo()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadStep(m_history.redo());
}

void CGridWarpCore::statusReset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_anchors = corners();
    m_controls = m_anchors;
    m_dragging = false;
    computeGrid();
    refreshView();
    updateTransforms();
    updateWarpMap(m_warped, false);
    m_selected = -1;
    redrawPictures();
    pushStatus();
}

void CGridWarpCore::mouseDown(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int hit = hitPoint(m_controls, x, y);
    if (hit < 0)
        return;
    m_dragging = true;
    m_selected = hit;
    m_pressX = x;
    m_pressY = y;
    redrawPictures();
}

void CGridWarpCore::mouseUp(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dragging)
        return;
    m_dragging = false;
    refreshView();
    updateTransforms();
    updateWarpMap(m_warped, false);
    redrawPictures();
    if (x != m_pressX || y != m_pressY)
        pushStatus();
}

void CGridWarpCore::getPointPosition(float *x, float *y) const
{
    if (m_selected < 0 || m_selected >= int(m_controls.size()))
        return;
    if (x)
        *x = float(m_controls[size_t(m_selected)].x);
    if (y)
        *y = float(m_controls[size_t(m_selected)].y);
}

void CGridWarpCore::drawOverlay(cv::Mat &picture, Mode mode) const
{
    sizeMarker(m_marker, picture);
    for (size_t k = 0; k < m_controls.size(); ++k) {
        const Point p = toPicture(m_controls[k], mode, picture.cols, picture.rows);
        m_marker.draw(picture, roundAway(p.x), roundAway(p.y), int(k) == m_selected);
    }
}

void CGridWarpCore::writeBlobBody(std::vector<uint8_t> &out)
{
    CWarpBlob::appendPoints(out, m_anchors, m_controls);
}

} // namespace Meshfold
