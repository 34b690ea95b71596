#include "clibjpegturbo.h"

#include "engine/core/cenginelog.h"
#include "cglrender.h"
#include "picturelimits.h"
#include "engine/core/quadgeometry.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <csetjmp>
#include <jpeglib.h>
#include <turbojpeg.h>

#include <algorithm>

namespace {
// Decoded as three bytes per pixel at most
constexpr int64_t libJpegTurboPixelBytes = 3;

struct LibJpegTurboError
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void libJpegTurboExit(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    CEngineLog::logToHost("libjpeg: %s", message);
    longjmp(reinterpret_cast<LibJpegTurboError *>(info->err)->jump, 1);
}

void libJpegTurboOutput(j_common_ptr) {}

// Reads the header of an open file; false on a fatal libjpeg error or a short header.
bool libJpegTurboHeader(FILE *file, int32_t *width, int32_t *height, int32_t *components)
{
    jpeg_decompress_struct info;
    LibJpegTurboError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = libJpegTurboExit;
    error.manager.output_message = libJpegTurboOutput;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    const int result = jpeg_read_header(&info, TRUE);
    *width = static_cast<int32_t>(info.image_width);
    *height = static_cast<int32_t>(info.image_height);
    *components = info.num_components;
    jpeg_destroy_decompress(&info);
    return result == JPEG_HEADER_OK;
}

// The size TurboJPEG produces when asked for at most width x height.
void libJpegTurboScaled(int32_t jpegWidth, int32_t jpegHeight, int32_t width, int32_t height, int32_t *outWidth,
                        int32_t *outHeight)
{
    int count = 0;
    tjscalingfactor *factors = tjGetScalingFactors(&count);
    *outWidth = jpegWidth;
    *outHeight = jpegHeight;
    int32_t bestWidth = 0;
    for (int i = 0; factors && i < count; ++i) {
        const int32_t w = TJSCALED(jpegWidth, factors[i]);
        const int32_t h = TJSCALED(jpegHeight, factors[i]);
        if (w <= width && h <= height && w > bestWidth) {
            bestWidth = w;
            *outWidth = w;
            *outHeight = h;
        }
    }
}
} // namespace

CLibJpegTurbo::~CLibJpegTurbo()
{
    Close();
}

bool CLibJpegTurbo::Open(const char *path)
{
    if (!startOpen(path))
        return false;
    m_file = openMeasured();
    if (!m_file)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    const bool header = libJpegTurboHeader(m_file, &width, &height, &components);
    if (!header || m_fileSize < 11 || m_fileSize > PictureLimits::kMaxFileBytes ||
        !PictureLimits::fits(width, height, libJpegTurboPixelBytes)) {
        Close();
        return false;
    }
    m_width = width;
    m_height = height;
    m_components = components;
    m_opened = true;
    return true;
}

bool CLibJpegTurbo::Buffer()
{
    if (!m_opened || !m_file)
        return false;
    if (m_buffered)
        return true;
    std::fseek(m_file, 0, SEEK_SET);
    m_buffer.resize(static_cast<size_t>(m_fileSize));
    m_buffered = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file) == m_buffer.size();
    return m_buffered;
}

bool CLibJpegTurbo::Decode(AVFrame **out)
{
    if (!out || !m_opened || !m_buffered || m_buffer.empty())
        return false;
    tjhandle handle = tjInitDecompress();
    if (!handle)
        return false;
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    const unsigned long size = static_cast<unsigned long>(m_buffer.size());
    if (tjDecompressHeader3(handle, m_buffer.data(), size, &width, &height, &subsampling, &colorspace) < 0 ||
        !PictureLimits::fits(width, height, libJpegTurboPixelBytes)) {
        tjDestroy(handle);
        return false;
    }
    int32_t targetWidth = width;
    int32_t targetHeight = height;
    QuadGeometry::fitSize(width, height, CGLRender::maxTextureWidth(), CGLRender::maxTextureHeight(), &targetWidth,
                          &targetHeight);
    const bool fitted = targetWidth != width || targetHeight != height;
    int format = AV_PIX_FMT_RGB24;
    if (!fitted && colorspace == TJCS_YCbCr) {
        if (subsampling == TJSAMP_420)
            format = AV_PIX_FMT_YUV420P;
        else if (subsampling == TJSAMP_422)
            format = AV_PIX_FMT_YUV422P;
        else if (subsampling == TJSAMP_444)
            format = AV_PIX_FMT_YUV444P;
    }
    AVFrame *frame = av_frame_alloc();
    if (frame) {
        frame->width = targetWidth;
        frame->height = targetHeight;
        frame->format = format;
        if (av_frame_get_buffer(frame, 16) < 0)
            av_frame_free(&frame);
    }
    if (!frame) {
        tjDestroy(handle);
        return false;
    }
    int result = 0;
    if (format == AV_PIX_FMT_RGB24) {
        int32_t producedWidth = targetWidth;
        int32_t producedHeight = targetHeight;
        libJpegTurboScaled(width, height, targetWidth, targetHeight, &producedWidth, &producedHeight);
        result = tjDecompress2(handle, m_buffer.data(), size, frame->data[0], targetWidth, frame->linesize[0],
                               targetHeight, TJPF_RGB, 0);
        frame->width = producedWidth;
        frame->height = producedHeight;
    } else {
        result = tjDecompressToYUVPlanes(handle, m_buffer.data(), size, frame->data, width, frame->linesize, height, 0);
        // JPEG's YCbCr spans the full range
        frame->color_range = AVCOL_RANGE_JPEG;
        frame->colorspace = AVCOL_SPC_BT470BG;
    }
    if (result < 0) {
        // A damaged picture is refused rather than shown half decoded
        CEngineLog::logToHost("CLibJpegTurbo: %s: %s", m_path.c_str(), tjGetErrorStr2(handle));
        av_frame_free(&frame);
        tjDestroy(handle);
        return false;
    }
    frame->pts = m_pts;
    tjDestroy(handle);
    *out = frame;
    return true;
}

void CLibJpegTurbo::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_buffered = false;
    m_opened = false;
    m_width = m_height = 0;
}
