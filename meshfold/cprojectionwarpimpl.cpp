#include "cprojectionwarpimpl.h"

namespace Meshfold {

CProjectionWarpImpl::CProjectionWarpImpl(int width, int height, float aspect)
    : CGridWarpCore(Projection, width, height, aspect)
{
}

CProjectionWarpImpl::CProjectionWarpImpl(int size, const unsigned char *bytes) : CGridWarpCore(Projection, size, bytes)
{
    if (m_restore == Restore::Blob && (bytes[0] & 0x0f) != 0) {
        m_anchors = CWarpBlob::readPoints(bytes, false, 4);
        m_controls = CWarpBlob::readPoints(bytes, true, 4);
    } else {
        m_anchors = m_controls = corners();
    }
    if (!convex(m_controls))
        m_anchors = m_controls = corners();
    finishRestore(true);
}

bool CProjectionWarpImpl::convex(const PointList &p)
{
    if (p.size() < 4)
        return false;
    const auto cross = [](const Point &a, const Point &b) { return a.x * b.y - a.y * b.x; };
    const Point e0 = p[1] - p[0], e1 = p[3] - p[1], e2 = p[2] - p[3], e3 = p[0] - p[2];
    const double c01 = cross(e0, e1);
    return c01 * cross(e1, e2) > 0 && c01 * cross(e2, e3) > 0 && c01 * cross(e3, e0) > 0;
}

void CProjectionWarpImpl::computeGrid()
{
    cv::Mat a(8, 8, CV_64F, cv::Scalar(0));
    cv::Mat b(8, 1, CV_64F);
    for (int k = 0; k < 4; ++k) {
        const double x = m_anchors[size_t(k)].x, y = m_anchors[size_t(k)].y;
        const double u = m_controls[size_t(k)].x, v = m_controls[size_t(k)].y;
        double *r0 = a.ptr<double>(2 * k);
        double *r1 = a.ptr<double>(2 * k + 1);
        const double row0[8] = {x, y, 1, 0, 0, 0, -u * x, -u * y};
        const double row1[8] = {0, 0, 0, x, y, 1, -v * x, -v * y};
        std::copy(row0, row0 + 8, r0);
        std::copy(row1, row1 + 8, r1);
        b.at<double>(2 * k) = u;
        b.at<double>(2 * k + 1) = v;
    }
    const cv::Mat h = a.inv(cv::DECOMP_LU) * b;
    const double *hv = h.ptr<double>(0);
    for (size_t n = 0; n < m_undeformed.size(); ++n) {
        const double x = m_undeformed[n].x, y = m_undeformed[n].y;
        const double X = hv[0] * x + hv[1] * y + hv[2];
        const double Y = hv[3] * x + hv[4] * y + hv[5];
        const double Z = hv[6] * x + hv[7] * y + 1;
        m_warped[n] = Z != 0 ? Point(X / Z, Y / Z) : Point(X, Y);
    }
}

bool CProjectionWarpImpl::placeSelected(const Point &p)
{
    if (m_selected < 0 || m_selected >= int(m_controls.size()))
        return false;
    const Point previous = m_controls[size_t(m_selected)];
    m_controls[size_t(m_selected)] = p;
    if (!convex(m_controls)) {
        m_controls[size_t(m_selected)] = previous;
        return false;
    }
    computeGrid();
    return true;
}

void CProjectionWarpImpl::mouseMove(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dragging || !placeSelected(windowToWarp(x, y)))
        return;
    updateWarpMap(m_warped, false);
    redrawPictures();
}

void CProjectionWarpImpl::movePointDelta(float dx, float dy)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected < 0)
        return;
    if (placeSelected(m_controls[size_t(m_selected)] + Point(dx, dy)))
        commit(true);
}

void CProjectionWarpImpl::movePointTo(float x, float y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected >= 0 && placeSelected(Point(x, y)))
        commit(true);
}

} // namespace Meshfold
