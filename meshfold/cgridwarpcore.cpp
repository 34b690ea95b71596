#include "cgridwarpcore.h"

namespace Meshfold {

CGridWarpCore::CGridWarpCore(CImageWarpType kind, int width, int height, float aspect) : CPointListWarp(kind)
{
    initNew(width, height, aspect);
    m_warped = m_undeformed;
    m_anchors = m_controls = corners();
    updateWarpMap(m_warped, false);
    redrawPictures();
    pushStatus();
}

CGridWarpCore::CGridWarpCore(CImageWarpType kind, int size, const unsigned char *bytes) : CPointListWarp(kind)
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

void CGridWarpCore::drawOverlay(cv::Mat &picture, Mode mode) const
{
    sizeMarker(m_marker, picture);
    for (size_t k = 0; k < m_controls.size(); ++k) {
        const Point p = toPicture(m_controls[k], mode, picture.cols, picture.rows);
        m_marker.draw(picture, roundAway(p.x), roundAway(p.y), int(k) == m_selected);
    }
}

} // namespace Meshfold
