#include "cbarrelwarpimpl.h"

#include "sharedtables.h"

#include <opencv2/imgproc.hpp>

#include <tuple>

namespace Meshfold {

namespace {
constexpr int kNear = kDense / 6;         // 21
constexpr int kFar = 5 * kDense / 6;      // 107

size_t at(int i, int j)
{
    return size_t(i) * kDense + j;
}

// The boundary nodes in weight order: top row, bottom row, left column and right column inside.
PointList boundaryOf(const PointList &grid)
{
    PointList b;
    b.reserve(CBarrelWarpImpl::kBoundary);
    for (int j = 0; j < kDense; ++j)
        b.push_back(grid[at(0, j)]);
    for (int j = 0; j < kDense; ++j)
        b.push_back(grid[at(kDenseLast, j)]);
    for (int i = 1; i < kDenseLast; ++i)
        b.push_back(grid[at(i, 0)]);
    for (int i = 1; i < kDenseLast; ++i)
        b.push_back(grid[at(i, kDenseLast)]);
    return b;
}

std::shared_ptr<CBarrelWarpImpl::Tables> buildTables(const PointList &undeformed)
{
    auto tables = std::make_shared<CBarrelWarpImpl::Tables>();
    const PointList boundary = boundaryOf(undeformed);
    const size_t nodes = undeformed.size();
    tables->weights.resize(nodes * CBarrelWarpImpl::kBoundary);
    tables->inverseSum.resize(nodes);
    tables->undeformedMean.resize(nodes);
    for (size_t n = 0; n < nodes; ++n) {
        double *w = &tables->weights[n * CBarrelWarpImpl::kBoundary];
        double sum = 0;
        Point mean(0, 0);
        for (int k = 0; k < CBarrelWarpImpl::kBoundary; ++k) {
            const Point d = undeformed[n] - boundary[size_t(k)];
            const double d2 = d.x * d.x + d.y * d.y;
            w[k] = d2 == 0 ? 99999.0 : 1.0 / std::pow(d2, 1.1);
            sum += w[k];
            mean += w[k] * boundary[size_t(k)];
        }
        tables->inverseSum[n] = 1.0 / sum;
        tables->undeformedMean[n] = mean / sum;
    }
    return tables;
}
} // namespace

PointList CBarrelWarpImpl::defaultPoints(const PointList &g)
{
    return {g[at(0, 0)],          g[at(0, kDenseLast)],     g[at(kDenseLast, 0)],    g[at(kDenseLast, kDenseLast)],
            g[at(0, kNear)],      g[at(kNear, 0)],          g[at(0, kFar)],          g[at(kNear, kDenseLast)],
            g[at(kDenseLast, kNear)], g[at(kFar, 0)],       g[at(kDenseLast, kFar)], g[at(kFar, kDenseLast)]};
}

CBarrelWarpImpl::CBarrelWarpImpl(int width, int height, float aspect) : CPointListWarp(Barrel)
{
    initNew(width, height, aspect);
    m_warped = m_undeformed;
    m_anchors = m_controls = defaultPoints(m_undeformed);
    finishConstruction();
}

CBarrelWarpImpl::CBarrelWarpImpl(int size, const unsigned char *bytes) : CPointListWarp(Barrel)
{
    const Restore restore = initRestore(size, bytes);
    const int kind = restore == Restore::Blob ? (bytes[0] & 0x0f) : 0;
    m_warped = m_undeformed;
    m_anchors = m_controls = defaultPoints(m_undeformed);
    if (kind == Barrel) {
        m_anchors = CWarpBlob::readPoints(bytes, false, 12);
        m_controls = CWarpBlob::readPoints(bytes, true, 12);
    } else if (kind != 0) {
        const PointList anchorCorners = CWarpBlob::readPoints(bytes, false, 4);
        const PointList controlCorners = CWarpBlob::readPoints(bytes, true, 4);
        for (int i = 0; i < 4; ++i) {
            m_anchors[size_t(i)] = anchorCorners[size_t(i)];
            m_controls[size_t(i)] = controlCorners[size_t(i)];
        }
        for (int h = 4; h < 12; ++h) {
            const size_t corner = size_t((h - 4) / 2);
            m_controls[size_t(h)] = m_controls[corner] + (m_anchors[size_t(h)] - m_anchors[corner]);
        }
    }
    finishConstruction();
}

void CBarrelWarpImpl::finishConstruction()
{
    for (PointList &edge : m_edges)
        edge.resize(kDense);
    const Rect &o = m_orig;
    m_tables = SharedTables<std::tuple<double, double, double, double>, Tables>::get(
        std::make_tuple(o.x, o.y, o.w, o.h), [this] { return buildTables(m_undeformed); });
    computeGrid();
    refreshView();
    updateTransforms();
    updateWarpMap(m_warped, false);
    m_selected = -1;
    m_blob.clear();
    redrawPictures();
    pushStatus();
}

void CBarrelWarpImpl::sampleEdge(const Point &p, const Point &hp, const Point &hq, const Point &q, Point *out, int n)
{
    for (int m = 0; m < kSamples; ++m) {
        const double t = m / double(kSamples - 1);
        const double u = 1 - t;
        m_samples[size_t(m)] = u * u * u * p + 3 * t * u * u * hp + 3 * t * t * u * hq + t * t * t * q;
    }
    m_lengths[0] = 0;
    for (int m = 1; m < kSamples; ++m)
        m_lengths[size_t(m)] = m_lengths[size_t(m) - 1] + cv::norm(m_samples[size_t(m)] - m_samples[size_t(m) - 1]);
    out[0] = m_samples[0];
    const double step = m_lengths[kSamples - 1] / (n - 1);
    double s = 0;
    int m = 1;
    for (int e = 1; e < n; ++e) {
        s += step;
        while (m < kSamples && s > m_lengths[size_t(m)])
            ++m;
        if (m >= kSamples) {
            out[e] = m_samples[kSamples - 1];
            continue;
        }
        const double span = m_lengths[size_t(m)] - m_lengths[size_t(m) - 1];
        const Point &a = m_samples[size_t(m) - 1];
        // A span of zero length takes the previous sample
        out[e] = span > 0 ? a + (m_samples[size_t(m)] - a) * ((s - m_lengths[size_t(m) - 1]) / span) : a;
    }
}

void CBarrelWarpImpl::computeGrid()
{
    const PointList &c = m_controls;
    sampleEdge(c[0], c[4], c[6], c[1], m_edges[0].data(), kDense);
    sampleEdge(c[1], c[7], c[11], c[3], m_edges[1].data(), kDense);
    sampleEdge(c[2], c[8], c[10], c[3], m_edges[2].data(), kDense);
    sampleEdge(c[0], c[5], c[9], c[2], m_edges[3].data(), kDense);
    PointList boundary;
    boundary.reserve(kBoundary);
    boundary.insert(boundary.end(), m_edges[0].begin(), m_edges[0].end());
    boundary.insert(boundary.end(), m_edges[2].begin(), m_edges[2].end());
    boundary.insert(boundary.end(), m_edges[3].begin() + 1, m_edges[3].end() - 1);
    boundary.insert(boundary.end(), m_edges[1].begin() + 1, m_edges[1].end() - 1);
    const Tables &t = *m_tables;
    for (size_t n = 0; n < m_undeformed.size(); ++n) {
        const double *w = &t.weights[n * kBoundary];
        double x = 0, y = 0;
        for (int k = 0; k < kBoundary; ++k) {
            x += w[k] * boundary[size_t(k)].x;
            y += w[k] * boundary[size_t(k)].y;
        }
        m_warped[n] = m_undeformed[n] + Point(x, y) * t.inverseSum[n] - t.undeformedMean[n];
    }
}

void CBarrelWarpImpl::refreshView()
{
    refreshViewRange(m_warped, PointList(m_controls.begin() + 4, m_controls.end()));
}






void CBarrelWarpImpl::place(int k, const Point &p)
{
    if (k >= 4) {
        m_controls[size_t(k)] = p;
        return;
    }
    const Point offset = p - m_controls[size_t(k)];
    m_controls[size_t(k)] = p;
    m_controls[size_t(4 + 2 * k)] += offset;
    m_controls[size_t(5 + 2 * k)] += offset;
}


void CBarrelWarpImpl::mouseMove(int x, int y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dragging || m_selected < 0)
        return;
    place(m_selected, windowToWarp(x, y));
    computeGrid();
    updateWarpMap(m_warped, false);
    redrawPictures();
}



void CBarrelWarpImpl::movePointDelta(float dx, float dy)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected < 0)
        return;
    place(m_selected, m_controls[size_t(m_selected)] + Point(dx, dy));
    computeGrid();
    commit(true);
}

void CBarrelWarpImpl::movePointTo(float x, float y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected < 0)
        return;
    place(m_selected, Point(x, y));
    computeGrid();
    commit(true);
}

void CBarrelWarpImpl::drawOverlay(cv::Mat &picture, Mode mode) const
{
    sizeMarker(m_circle, picture);
    sizeMarker(m_rect, picture);
    const auto mapped = [&](const Point &p) { return toPicture(p, mode, picture.cols, picture.rows); };
    const cv::Scalar colour(m_handleColour[0], m_handleColour[1], m_handleColour[2], m_handleColour[3]);
    for (int i = 0; i < 4; ++i)
        for (int h : {4 + 2 * i, 5 + 2 * i})
            cv::line(picture, drawPosition(mapped(m_controls[size_t(i)])), drawPosition(mapped(m_controls[size_t(h)])), colour,
                     m_handleThickness, cv::LINE_AA);
    for (size_t k = 0; k < m_controls.size(); ++k) {
        const Point p = mapped(m_controls[k]);
        (k < 4 ? m_rect : m_circle).draw(picture, roundAway(p.x), roundAway(p.y), int(k) == m_selected);
    }
}


} // namespace Meshfold
