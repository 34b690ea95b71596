#include "cgdidecoder.h"

#include "cglrender.h"
#include "cpicturefile.h"
#include "picturelimits.h"
#include "engine/core/quadgeometry.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstdio>
#include <sys/stat.h>

namespace {
bool gdiDecoderReadFile(const std::string &path, int64_t size, std::vector<uint8_t> *out)
{
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    out->resize(static_cast<size_t>(size));
    const size_t read = size > 0 ? std::fread(out->data(), 1, static_cast<size_t>(size), file) : 0;
    std::fclose(file);
    return static_cast<int64_t>(read) == size;
}
} // namespace

CGdiDecoder::~CGdiDecoder()
{
    Close();
}

bool CGdiDecoder::Open(const char *path)
{
    if (!startOpen(path))
        return false;
    struct stat info;
    if (::stat(path, &info) != 0)
        return false;
    m_fileSize = static_cast<int64_t>(info.st_size);
    if (m_fileSize <= 10 || m_fileSize > PictureLimits::kMaxFileBytes)
        return false;
    AVFrame *frame = CPictureFile::decodeFrame(m_path);
    if (!frame)
        return false;
    m_width = frame->width;
    m_height = frame->height;
    av_frame_free(&frame);
    if (m_width <= 0 || m_height <= 0) {
        m_width = m_height = 0;
        return false;
    }
    m_opened = true;
    return true;
}

bool CGdiDecoder::Buffer()
{
    if (!m_opened)
        return false;
    if (m_buffered)
        return true;
    m_buffered = gdiDecoderReadFile(m_path, m_fileSize, &m_file);
    return m_buffered;
}

bool CGdiDecoder::Decode(AVFrame **out)
{
    if (!out || !m_opened || !m_buffered)
        return false;
    AVFrame *decoded = CPictureFile::decodeFrameFromMemory(m_file.data(), m_file.size());
    if (!decoded)
        return false;
    int32_t width = decoded->width;
    int32_t height = decoded->height;
    QuadGeometry::fitSize(decoded->width, decoded->height, CGLRender::maxTextureWidth(), CGLRender::maxTextureHeight(),
                          &width, &height);
    AVFrame *frame = CPictureFile::convertFrame(decoded, width, height, AV_PIX_FMT_BGR24, 16);
    av_frame_free(&decoded);
    if (!frame)
        return false;
    frame->pts = m_pts;
    *out = frame;
    return true;
}

void CGdiDecoder::Close()
{
    m_file.clear();
    m_file.shrink_to_fit();
    m_buffered = false;
    m_opened = false;
    m_width = m_height = 0;
}
