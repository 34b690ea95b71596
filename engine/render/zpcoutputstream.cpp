#include "zpcoutputstream.h"

#include "ffoutputtcpstream.h"
#include "mediavideoencoder.h"
#include "tcpportprobe.h"

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

ZPCOutputStream::ZPCOutputStream() : ThreadBase(nullptr) {}

ZPCOutputStream::~ZPCOutputStream()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_encoder)
            m_encoder->clearObservers();
        m_clients.clear();
    }
    m_encoder.reset();
    sws_freeContext(m_scaler);
    av_frame_free(&m_input);
}

int ZPCOutputStream::init(int width, int height, int)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_width = width;
    m_height = height;
    m_frameRate = kFrameRate;
    if (!m_input && !(m_input = av_frame_alloc()))
        return -1;
    m_encoder.reset(new MediaVideoEncoder);
    if (m_encoder->open(IFFVideoEncoder::Settings{width, height, kFrameRate}) < 0) {
        m_encoder.reset();
        return -1;
    }
    return 0;
}

int ZPCOutputStream::inputStride() const
{
    return FFALIGN(m_width * 3, 64);
}

int ZPCOutputStream::addClient(const std::string &host, std::string *endpoint)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_encoder)
        return -1;
    const int port = probeFreeTcpPort();
    if (port < 0)
        return -1;
    // An IPv6 address goes in brackets, as URLs write it
    const bool bare6 = host.find(':') != std::string::npos && host.front() != '[';
    char text[4096];
    std::snprintf(text, sizeof(text), bare6 ? "tcp://[%s]:%d?listen=1" : "tcp://%s:%d?listen=1", host.c_str(), port);
    std::unique_ptr<FFOutputTcpStream> stream(new FFOutputTcpStream(text, m_encoder.get()));
    if (!stream->start())
        return -1;
    m_encoder->addObserver(stream.get());
    m_clients[text] = std::move(stream);
    if (endpoint)
        *endpoint = text;
    return 0;
}

void ZPCOutputStream::removeClient(const std::string &endpoint)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_clients.find(endpoint);
    if (it == m_clients.end())
        return;
    m_encoder->removeObserver(it->second.get());
    it->second->stop();
    m_clients.erase(it);
}

size_t ZPCOutputStream::clientCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clients.size();
}

FFOutputTcpStream *ZPCOutputStream::client(const std::string &endpoint)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_clients.find(endpoint);
    return it == m_clients.end() ? nullptr : it->second.get();
}

int ZPCOutputStream::pushFrame(const uint8_t *rgb, int64_t timeMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_clients.empty())
        return 0;
    if (!rgb || !m_encoder || !m_encoder->codecContext())
        return -1;
    AVCodecContext *codec = m_encoder->codecContext();
    m_scaler = sws_getCachedContext(m_scaler, m_width, m_height, AV_PIX_FMT_RGB24, codec->width, codec->height,
                                    codec->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return -1;
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return -1;
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    int result = -1;
    if (av_frame_get_buffer(frame, 64) >= 0) {
        const uint8_t *planes[4] = {rgb, nullptr, nullptr, nullptr};
        const int strides[4] = {inputStride(), 0, 0, 0};
        if (sws_scale(m_scaler, planes, strides, 0, m_height, frame->data, frame->linesize) > 0) {
            frame->pts = av_rescale_q(timeMs, AVRational{1, 1000}, AVRational{1, m_frameRate});
            result = m_encoder->encode(frame);
        }
    }
    av_frame_free(&frame);
    return result;
}
