#include "cdrawmarker.h"

#include "markerdata.h"

#include <opencv2/imgproc.hpp>

#include <png.h>

#include <algorithm>

namespace Meshfold {

// libpng's reader, not OpenCV's codecs: those pull some hundred and forty libraries into every
// process that links the warp library. The picture comes out as OpenCV's four-channel order
// (BGRA), whatever the file's depth and colour type; a PNG without an alpha channel is refused.
cv::Mat CDrawMarker::loadMarkerImage(int id)
{
    const unsigned char *data = nullptr;
    size_t size = 0;
    if (!markerPng(id, &data, &size))
        return cv::Mat(0, 0, CV_8UC4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return cv::Mat(0, 0, CV_8UC4);
    if (!(image.format & PNG_FORMAT_FLAG_ALPHA) || image.width < 1 || image.height < 1 || image.width > 4096 || image.height > 4096) {
        png_image_free(&image);
        return cv::Mat(0, 0, CV_8UC4);
    }
    image.format = PNG_FORMAT_BGRA;
    cv::Mat decoded(int(image.height), int(image.width), CV_8UC4);
    if (!png_image_finish_read(&image, nullptr, decoded.data, int(decoded.step[0]), nullptr)) {
        png_image_free(&image);
        return cv::Mat(0, 0, CV_8UC4);
    }
    return decoded;
}

CDrawMarker::CDrawMarker(int selectedId, int normalId)
    : m_normal(loadMarkerImage(normalId)), m_selected(loadMarkerImage(selectedId))
{
    m_sourceWidth = m_normal.cols;
    m_sourceHeight = m_normal.rows;
    m_failed = m_sourceWidth < 1 || m_sourceHeight < 1;
    if (!m_failed && m_selected.empty())
        m_selected = m_normal; // a missing selected image shows the normal one
}

void CDrawMarker::resize(int width, int height)
{
    if (m_failed || width < 1 || height < 1)
        return;
    cv::resize(m_normal, m_sizedNormal, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    cv::resize(m_selected, m_sizedSelected, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    m_targetWidth = width;
    m_targetHeight = height;
}

void CDrawMarker::draw(cv::Mat &picture, int x, int y, bool selected) const
{
    if (picture.empty() || picture.type() != CV_8UC4)
        return;
    if (m_failed) {
        cv::drawMarker(picture, cv::Point(x, y), cv::Scalar(0, 0, 255, 255), cv::MARKER_SQUARE, 10, 1, cv::LINE_8);
        return;
    }
    const cv::Mat &image = selected ? m_sizedSelected : m_sizedNormal;
    const int w = m_targetWidth;
    const int h = m_targetHeight;
    if (image.empty() || w < 1 || h < 1)
        return;
    // 64-bit sums: a centre far outside the picture must not overflow
    const long long left = (long long)x - w / 2;
    const long long top = (long long)y - h / 2;
    if (!(left + w > 0 && left <= picture.cols - 1 && top + h >= 1 && top <= picture.rows - 1))
        return;
    const int x0 = int(std::max(left, 0LL));
    const int x1 = int(std::min(left + w, (long long)picture.cols));
    const int y0 = int(std::max(top, 0LL));
    const int y1 = int(std::min(top + h, (long long)picture.rows));
    const int sx = left < 1 ? int(-left) : 0;
    const int sy = top < 1 ? int(-top) : 0;
    if (x1 <= x0 || y1 <= y0)
        return;
    image(cv::Rect(sx, sy, x1 - x0, y1 - y0)).copyTo(picture(cv::Rect(x0, y0, x1 - x0, y1 - y0)));
}

} // namespace Meshfold
