#include "cpointlistwarp.h"

namespace Meshfold {

void CPointListWarp::commit(bool refit)
{
    if (refit) {
        refreshView();
        updateTransforms();
    }
    updateWarpMap(m_warped, false);
    redrawPictures();
    pushStatus();
}

void CPointListWarp::loadStep(const PointLists *step)
{
    if (!step)
        return;
    m_controls = step->controls;
    m_anchors = step->anchors;
    m_selected = -1;
    computeGrid();
    refreshView();
    updateTransforms();
    updateWarpMap(m_warped, false);
    redrawPictures();
}

void CPointListWarp::statusUndo()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadStep(m_history.undo());
}

void CPointListWarp::statusRedo()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadStep(m_history.redo());
}

void CPointListWarp::statusReset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_anchors = m_controls = resetPoints();
    m_selected = -1;
    m_dragging = false;
    computeGrid();
    commit(true);
}

void CPointListWarp::mouseDown(int x, int y)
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

void CPointListWarp::mouseUp(int x, int y)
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

void CPointListWarp::getPointPosition(float *x, float *y) const
{
    if (m_selected < 0 || m_selected >= int(m_controls.size()))
        return;
    if (x)
        *x = float(m_controls[size_t(m_selected)].x);
    if (y)
        *y = float(m_controls[size_t(m_selected)].y);
}

void CPointListWarp::writeBlobBody(std::vector<uint8_t> &out)
{
    CWarpBlob::appendPoints(out, m_anchors, m_controls);
}

} // namespace Meshfold
