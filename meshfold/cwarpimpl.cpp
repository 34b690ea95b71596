#include "cwarpimpl.h"

#include "cdrawmarker.h"

#include <opencv2/imgproc.hpp>

#include <cstring>

namespace Meshfold {

namespace {
cv::Scalar colour(const uint8_t bgra[4])
{
    return cv::Scalar(bgra[0], bgra[1], bgra[2], bgra[3]);
}
} // namespace

CWarpImpl::CWarpImpl(CImageWarpType kind) : m_kind(kind), m_warpMap(size_t(kDense) * kDense * 2, 0.0f) {}

CWarpImpl::~CWarpImpl() = default;

Rect CWarpImpl::fitWindowRect(double aspect) const
{
    Rect r;
    if (double(m_width) / double(m_height) > aspect) {
        r.h = m_height - 20.0;
        r.w = aspect * r.h;
    } else {
        r.w = m_width - 20.0;
        r.h = r.w / aspect;
    }
    r.x = (m_width - r.w) * 0.5;
    r.y = (m_height - r.h) * 0.5;
    return r;
}

void CWarpImpl::updateTransforms()
{
    m_toWindow.sx = m_win.w / m_view.w;
    m_toWindow.sy = m_win.h / m_view.h;
    m_toWindow.ox = m_win.x - m_view.x * m_win.w / m_view.w;
    m_toWindow.oy = m_win.y - m_view.y * m_win.h / m_view.h;
    m_toWarp.sx = m_view.w / m_win.w;
    m_toWarp.sy = m_view.h / m_win.h;
    m_toWarp.ox = m_view.x - m_win.x * m_view.w / m_win.w;
    m_toWarp.oy = m_view.y - m_win.y * m_view.h / m_win.h;
}

void CWarpImpl::buildUndeformedGrid()
{
    m_undeformed.resize(size_t(kDense) * kDense);
    for (int i = 0; i < kDense; ++i)
        for (int j = 0; j < kDense; ++j)
            m_undeformed[size_t(i) * kDense + j] = undeformedNode(m_orig, i, j);
    m_displayIndex.resize(size_t(kDisplay) * kDisplay);
    for (int r = 0; r < kDisplay; ++r)
        for (int c = 0; c < kDisplay; ++c)
            m_displayIndex[size_t(r) * kDisplay + c] =
                cv::Point(roundAway(c * double(kDenseLast) / kDisplayLast), roundAway(r * double(kDenseLast) / kDisplayLast));
}

const Point &CWarpImpl::displayNode(const PointList &grid, int r, int c) const
{
    const cv::Point &index = m_displayIndex[size_t(r) * kDisplay + c];
    return grid[size_t(index.y) * kDense + index.x];
}

int CWarpImpl::hitPoint(const PointList &points, int x, int y) const
{
    int best = -1;
    int bestDistance = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        const Point w = m_toWindow.map(points[k]);
        const int dx = truncate(std::fabs(w.x - x));
        const int dy = truncate(std::fabs(w.y - y));
        if (dx > kHitPixels || dy > kHitPixels)
            continue;
        const int distance = std::max(dx, dy);
        if (best < 0 || distance < bestDistance) {
            best = int(k);
            bestDistance = distance;
        }
    }
    return best;
}

void CWarpImpl::updateWarpMap(const PointList &grid, bool clamp)
{
    for (size_t n = 0; n < grid.size() && n < size_t(kDense) * kDense; ++n) {
        float x = float((m_toWindow.sx * grid[n].x + m_toWindow.ox) / m_width);
        float y = float((m_toWindow.sy * grid[n].y + m_toWindow.oy) / m_height);
        if (clamp) {
            x = std::min(std::max(x, 0.0f), 1.0f);
            y = std::min(std::max(y, 0.0f), 1.0f);
        }
        m_warpMap[2 * n] = x;
        m_warpMap[2 * n + 1] = y;
    }
}

void CWarpImpl::refreshViewRange(const PointList &grid, const PointList &extra)
{
    m_view = m_orig;
    for (const Point &p : extra)
        growRect(m_view, p);
    for (const Point &p : grid)
        growRect(m_view, p);
    m_win = fitWindowRect(m_view.w / m_view.h);
}

Point CWarpImpl::toPicture(const Point &p, Mode mode, int width, int height) const
{
    if (mode == Mode::Picture)
        return {(p.x - m_orig.x) * (width - 1) / m_orig.w, (p.y - m_orig.y) * (height - 1) / m_orig.h};
    return {(m_toWindow.sx * p.x + m_toWindow.ox) * (width - 1) / m_width,
            (m_toWindow.sy * p.y + m_toWindow.oy) * (height - 1) / m_height};
}

void CWarpImpl::drawDisplayGrid(const PointList &grid, cv::Mat &picture, Mode mode) const
{
    std::vector<cv::Point> at(size_t(kDisplay) * kDisplay);
    for (int r = 0; r < kDisplay; ++r)
        for (int c = 0; c < kDisplay; ++c) {
            const Point p = toPicture(displayNode(grid, r, c), mode, picture.cols, picture.rows);
            at[size_t(r) * kDisplay + c] = drawPosition(p);
        }
    const auto node = [&](int r, int c) { return at[size_t(r) * kDisplay + c]; };
    const cv::Scalar interior = colour(m_interior);
    const cv::Scalar border = colour(m_border);
    for (int r = 1; r <= kDisplayLast; ++r)
        for (int c = 1; c <= kDisplayLast; ++c) {
            if (c != kDisplayLast)
                cv::line(picture, node(r, c), node(r - 1, c), interior, 1, cv::LINE_AA);
            if (r != kDisplayLast)
                cv::line(picture, node(r, c), node(r, c - 1), interior, 1, cv::LINE_AA);
        }
    for (int c = 1; c <= kDisplayLast; ++c) {
        cv::line(picture, node(0, c - 1), node(0, c), border, 1, cv::LINE_AA);
        cv::line(picture, node(kDisplayLast, c - 1), node(kDisplayLast, c), border, 1, cv::LINE_AA);
    }
    for (int r = 1; r <= kDisplayLast; ++r) {
        cv::line(picture, node(r - 1, 0), node(r, 0), border, 1, cv::LINE_AA);
        cv::line(picture, node(r - 1, kDisplayLast), node(r, kDisplayLast), border, 1, cv::LINE_AA);
    }
}

void CWarpImpl::sizeMarker(CDrawMarker &marker, const cv::Mat &picture) const
{
    marker.resize(roundAway(picture.cols * 10.0 / m_width), roundAway(picture.rows * 10.0 / m_height));
}

void CWarpImpl::redrawPictures()
{
    if (m_gridPicture.rows != kGridPicture || m_gridPicture.cols != kGridPicture)
        m_gridPicture.create(kGridPicture, kGridPicture, CV_8UC4);
    if (m_windowPicture.rows != m_height || m_windowPicture.cols != m_width)
        m_windowPicture.create(m_height, m_width, CV_8UC4);
    m_gridPicture.setTo(cv::Scalar::all(0));
    drawDisplayGrid(warpedGrid(), m_gridPicture, Mode::Picture);
    drawOverlay(m_gridPicture, Mode::Picture);
    m_windowPicture.setTo(cv::Scalar::all(0));
    drawDisplayGrid(warpedGrid(), m_windowPicture, Mode::Window);
    drawOverlay(m_windowPicture, Mode::Window);
}

void CWarpImpl::initNew(int width, int height, float aspect)
{
    m_width = std::max(width, kMinWindow);
    m_height = std::max(height, kMinWindow);
    const double a = std::isfinite(aspect) && aspect > 0 ? double(aspect) : double(1.77f);
    m_orig = m_view = m_win = fitWindowRect(a);
    m_toWarp = m_toWindow = Affine();
    buildUndeformedGrid();
}

CWarpImpl::Restore CWarpImpl::initRestore(int size, const unsigned char *bytes)
{
    const size_t available = size > 0 ? size_t(size) : 0;
    CWarpBlob::Header header;
    const bool sound = CWarpBlob::check(available, bytes);
    if (!sound && !(CWarpBlob::readHeader(available, bytes, header) && CWarpBlob::headerSound(header))) {
        initNew(1920, 1080, 1.77f);
        return Restore::Fresh;
    }
    CWarpBlob::readHeader(available, bytes, header);
    m_width = header.width;
    m_height = header.height;
    m_orig = header.original;
    m_view = header.view;
    m_win = header.window;
    std::memcpy(m_border, header.border, 4);
    std::memcpy(m_interior, header.interior, 4);
    m_toWarp = m_toWindow = Affine();
    buildUndeformedGrid();
    return sound ? Restore::Blob : Restore::HeaderOnly;
}

void CWarpImpl::outputStorageBulk(int *size, unsigned char **bytes)
{
    CWarpBlob::Header header;
    header.width = m_width;
    header.height = m_height;
    header.original = m_orig;
    header.view = m_view;
    header.window = m_win;
    std::memcpy(header.border, m_border, 4);
    std::memcpy(header.interior, m_interior, 4);
    std::vector<uint8_t> blob;
    CWarpBlob::appendHeader(blob, header, m_kind);
    writeBlobBody(blob);
    m_blob = std::move(blob);
    if (size)
        *size = int(m_blob.size());
    if (bytes)
        *bytes = m_blob.data();
}

void CWarpImpl::changeRange(int width, int height)
{
    if (width < kMinWindow || height < kMinWindow)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_width = width;
    m_height = height;
    m_win = fitWindowRect(m_view.w / m_view.h);
    updateTransforms();
    updateWarpMap(warpedGrid(), false);
    redrawPictures();
}

void CWarpImpl::getGridPic(unsigned char *buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (buffer && m_gridPicture.isContinuous())
        std::memcpy(buffer, m_gridPicture.data, m_gridPicture.total() * m_gridPicture.elemSize());
}

void CWarpImpl::getWinGridPic(unsigned char *buffer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (buffer && m_windowPicture.isContinuous())
        std::memcpy(buffer, m_windowPicture.data, m_windowPicture.total() * m_windowPicture.elemSize());
}

float *CWarpImpl::getWarpMap()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_warpMap.data();
}

void CWarpImpl::getCurrentRange(int *x, int *y, int *width, int *height) const
{
    if (x)
        *x = roundAway(m_win.x);
    if (y)
        *y = roundAway(m_win.y);
    if (width)
        *width = roundAway(m_win.w);
    if (height)
        *height = roundAway(m_win.h);
}

void CWarpImpl::getWindowSize(int *width, int *height) const
{
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
}

void CWarpImpl::getOriRangeRatio(float *x, float *y, float *width, float *height) const
{
    const Affine &t = m_toWindow;
    if (x)
        *x = float((t.sx * m_orig.x + t.ox) / m_width);
    if (y)
        *y = float((t.sy * m_orig.y + t.oy) / m_height);
    if (width)
        *width = float(t.sx * m_orig.w / m_width);
    if (height)
        *height = float(t.sy * m_orig.h / m_height);
}

void CWarpImpl::setGridColor(unsigned char r, unsigned char g, unsigned char b)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (uint8_t *c : {m_border, m_interior}) {
        c[0] = b;
        c[1] = g;
        c[2] = r;
    }
    redrawPictures();
}

void CWarpImpl::getGridColor(unsigned char *r, unsigned char *g, unsigned char *b) const
{
    if (r)
        *r = m_border[2];
    if (g)
        *g = m_border[1];
    if (b)
        *b = m_border[0];
}

} // namespace Meshfold
