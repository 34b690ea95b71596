#include "cmediasample.h"

#include <cstring>
#include <utility>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

CMediaSample::CMediaSample() = default;

CMediaSample::CMediaSample(AVFrame *frame, int32_t mediaKind) : m_isFrame(true), m_mediaKind(mediaKind)
{
    m_frame = av_frame_alloc();
    if (m_frame && frame)
        av_frame_move_ref(m_frame, frame);
}

CMediaSample::CMediaSample(AVPacket *packet, int32_t mediaKind) : m_isFrame(false), m_mediaKind(mediaKind)
{
    m_packet = av_packet_alloc();
    if (m_packet && packet)
        av_packet_move_ref(m_packet, packet);
}

CMediaSample::~CMediaSample()
{
    freePayload();
}

void CMediaSample::freePayload()
{
    // av_*_free unreferences first
    if (m_frame)
        av_frame_free(&m_frame);
    if (m_packet)
        av_packet_free(&m_packet);
}

int CMediaSample::bytesPerPixel(tagColorDataType type)
{
    switch (type) {
    case CDT_BGR0:
    case CDT_BGRA:
        return 4;
    case CDT_BGR24:
        return 3;
    }
    return 0;
}

AVFrame *CMediaSample::allocVideoFrame(int width, int height, tagColorDataType type)
{
    AVPixelFormat format;
    switch (type) {
    case CDT_BGR0:
        format = AV_PIX_FMT_BGR0;
        break;
    case CDT_BGRA:
        format = AV_PIX_FMT_BGRA;
        break;
    case CDT_BGR24:
        format = AV_PIX_FMT_BGR24;
        break;
    default:
        return nullptr;
    }
    if (width <= 0 || height <= 0)
        return nullptr;
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        return nullptr;
    }
    return frame;
}

bool CMediaSample::CreateFromBuffer(int width, int sourceStride, int height, tagColorDataType type,
                                    const uint8_t *source)
{
    freePayload();
    if (!source)
        return false;
    AVFrame *frame = allocVideoFrame(width, height, type);
    if (!frame)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel(type);
    for (int i = 0; i < height; ++i)
        std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(i) * frame->linesize[0],
                    source + static_cast<ptrdiff_t>(i) * sourceStride, rowBytes);
    m_frame = frame;
    m_isFrame = true;
    m_mediaKind = KindVideo;
    return true;
}

bool CMediaSample::AllocFrame(int width, int *lineSize, int height, tagColorDataType type, uint8_t **plane)
{
    freePayload();
    AVFrame *frame = allocVideoFrame(width, height, type);
    if (!frame)
        return false;
    m_frame = frame;
    m_isFrame = true;
    m_mediaKind = KindVideo;
    if (lineSize)
        *lineSize = frame->linesize[0];
    if (plane)
        *plane = frame->data[0];
    return true;
}

uint64_t CMediaSample::dataSize() const
{
    if (m_isFrame) {
        if (!m_frame)
            return 0;
        if (m_mediaKind == KindVideo)
            return static_cast<uint64_t>(static_cast<int64_t>(m_frame->width) * m_frame->height * 3 / 2);
        if (m_mediaKind == KindAudio) {
            const int size = av_samples_get_buffer_size(nullptr, m_frame->ch_layout.nb_channels, m_frame->nb_samples,
                                                        static_cast<AVSampleFormat>(m_frame->format), 1);
            return size > 0 ? static_cast<uint64_t>(size) : 0;
        }
        return 0;
    }
    if (!m_packet || m_packet->size <= 0)
        return 0;
    return static_cast<uint64_t>(m_packet->size);
}

bool CMediaSample::setFrame(AVFrame *frame, int32_t mediaKind)
{
    freePayload();
    m_isFrame = true;
    m_mediaKind = mediaKind;
    m_frame = av_frame_alloc();
    if (m_frame && frame)
        av_frame_move_ref(m_frame, frame);
    return m_frame != nullptr;
}

void CMediaSample::swap(CMediaSample &other)
{
    std::swap(m_isFrame, other.m_isFrame);
    std::swap(m_duration, other.m_duration);
    std::swap(m_pts, other.m_pts);
    std::swap(m_frame, other.m_frame);
    std::swap(m_packet, other.m_packet);
    std::swap(m_flushClears, other.m_flushClears);
    std::swap(m_endOfStream, other.m_endOfStream);
    std::swap(m_flush, other.m_flush);
    std::swap(m_flushPosition, other.m_flushPosition);
    std::swap(m_mediaKind, other.m_mediaKind);
    std::swap(m_flushValue, other.m_flushValue);
    std::swap(m_streamSwitch, other.m_streamSwitch);
    std::swap(m_streamIndex, other.m_streamIndex);
    std::swap(m_userValue, other.m_userValue);
}
