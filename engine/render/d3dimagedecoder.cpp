#include "d3dimagedecoder.h"

#include "engine/core/cenginelog.h"
#include "cpicturefile.h"
#include "picturelimits.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstdio>

D3DImageDecoder::~D3DImageDecoder()
{
    Close();
}

bool D3DImageDecoder::Open(const char *path)
{
    if (!startOpen(path))
        return false;
    AVFrame *frame = CPictureFile::decodeFrame(m_path);
    if (!frame)
        return false;
    m_width = frame->width;
    m_height = frame->height;
    av_frame_free(&frame);
    m_opened = m_width > 0 && m_height > 0;
    return m_opened;
}

bool D3DImageDecoder::Buffer()
{
    FILE *file = std::fopen(m_path.c_str(), "rb");
    if (!file)
        return false;
    m_file.clear();
    uint8_t chunk[65536];
    size_t n = 0;
    bool tooLarge = false;
    while (!tooLarge && (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        tooLarge = static_cast<int64_t>(m_file.size() + n) > PictureLimits::kMaxFileBytes;
        if (!tooLarge)
            m_file.insert(m_file.end(), chunk, chunk + n);
    }
    const bool failed = std::ferror(file) != 0 || tooLarge;
    if (tooLarge)
        CEngineLog::logToHost("D3DImageDecoder: %s is larger than a picture may be", m_path.c_str());
    if (failed)
        m_file.clear();
    std::fclose(file);
    return !failed && !m_file.empty();
}

bool D3DImageDecoder::Decode(AVFrame **out)
{
    if (!out || m_file.empty())
        return false;
    AVFrame *decoded = CPictureFile::decodeFrameFromMemory(m_file.data(), m_file.size());
    if (!decoded) {
        CEngineLog::logToHost("D3DImageDecoder: D3DXLoadSurfaceFromFileInMemory failed");
        return false;
    }
    AVFrame *frame = CPictureFile::convertFrame(decoded, m_width, m_height, AV_PIX_FMT_BGRA, 1);
    av_frame_free(&decoded);
    if (!frame) {
        CEngineLog::logToHost("D3DImageDecoder: create offscreen plain surface failed");
        return false;
    }
    frame->pts = m_pts;
    *out = frame;
    return true;
}

void D3DImageDecoder::Close()
{
    m_file.clear();
    m_file.shrink_to_fit();
    m_opened = false;
}
