#include "ffmediaencoder.h"

#include "engine/core/cenginelog.h"
#include "iffencoderdelegate.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libavutil/threadmessage.h>
}

namespace {
void mediaEncoderFreeFrame(void *message)
{
    av_frame_free(static_cast<AVFrame **>(message));
}
} // namespace

int FFMediaEncoder::toAvCodecId(int systemCodec)
{
    switch (systemCodec) {
    case kCodecH264:
        return AV_CODEC_ID_H264;
    case kCodecHevc:
        return AV_CODEC_ID_HEVC;
    case kCodecMp3:
        return AV_CODEC_ID_MP3;
    default:
        return AV_CODEC_ID_NONE;
    }
}

FFMediaEncoder::FFMediaEncoder(int avCodecId) : m_lastPts(AV_NOPTS_VALUE)
{
    av_dict_set(&m_options, "tune", "zerolatency", 0);
    av_dict_set(&m_options, "preset", "superfast", 0);
    m_codec = avcodec_find_encoder(static_cast<AVCodecID>(avCodecId));
    if (m_codec)
        m_context = avcodec_alloc_context3(m_codec);
}

FFMediaEncoder::~FFMediaEncoder()
{
    stop();
    av_dict_free(&m_options);
    avcodec_free_context(&m_context);
}

bool FFMediaEncoder::isVideo() const
{
    return m_context && m_context->codec_type == AVMEDIA_TYPE_VIDEO;
}

void FFMediaEncoder::setBitRate(int64_t bitsPerSecond)
{
    if (m_context)
        m_context->bit_rate = bitsPerSecond;
}

void FFMediaEncoder::setFrameRate(double fps)
{
    if (!m_context)
        return;
    const AVRational rate = av_d2q(fps, 1001000);
    m_context->framerate = rate;
    m_context->time_base = av_inv_q(rate);
    m_context->gop_size = 100;
}

void FFMediaEncoder::setSize(int width, int height)
{
    if (!m_context)
        return;
    m_context->width = width;
    m_context->height = height;
}

void FFMediaEncoder::setChannels(int channels)
{
    if (!m_context)
        return;
    av_channel_layout_uninit(&m_context->ch_layout);
    av_channel_layout_default(&m_context->ch_layout, channels);
}

void FFMediaEncoder::setSampleRate(int rate)
{
    if (!m_context)
        return;
    m_context->sample_rate = rate;
    m_context->time_base = AVRational{1, rate};
}

void FFMediaEncoder::setThreaded()
{
    m_threaded = true;
}

void FFMediaEncoder::setGlobalHeader()
{
    m_globalHeader = true;
}

void FFMediaEncoder::setOption(const char *name, const char *value)
{
    av_dict_set(&m_options, name, value, 0);
}

void FFMediaEncoder::addReceiver(IFFEncoderDelegate *receiver)
{
    std::lock_guard<std::mutex> guard(m_receiversLock);
    m_receivers.push_back(receiver);
}

void FFMediaEncoder::removeReceiver(IFFEncoderDelegate *receiver)
{
    std::lock_guard<std::mutex> guard(m_receiversLock);
    auto it = std::find(m_receivers.begin(), m_receivers.end(), receiver);
    if (it != m_receivers.end())
        m_receivers.erase(it);
}

int FFMediaEncoder::open()
{
    if (!m_context)
        return -1;
    if (m_globalHeader)
        m_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary *options = nullptr;
    av_dict_copy(&options, m_options, 0);
    int ret = avcodec_open2(m_context, m_codec, &options);
    av_dict_free(&options);
    if (ret < 0) {
        CEngineLog::logDebug("open encoder %s failed, ret=%d\n", m_codec->name, ret);
        return ret;
    }
    m_opened = true;
    if (m_threaded) {
        ret = av_thread_message_queue_alloc(&m_queue, static_cast<unsigned>(m_queueCapacity), sizeof(AVFrame *));
        if (ret < 0)
            return ret;
        av_thread_message_queue_set_free_func(m_queue, mediaEncoderFreeFrame);
        if (!start("Encoder")) {
            av_thread_message_queue_free(&m_queue);
            return -1;
        }
    }
    return 0;
}

int FFMediaEncoder::send(AVFrame *frame)
{
    if (!frame)
        return 0;
    if (m_lastPts != AV_NOPTS_VALUE && m_lastPts >= frame->pts) {
        CEngineLog::logDebug(isVideo() ? "drop video frame, last pts=%lld, current pts=%lld\n"
                                       : "drop audio frame, last pts=%lld, current pts=%lld\n",
                             static_cast<long long>(m_lastPts), static_cast<long long>(frame->pts));
        return 0;
    }
    m_lastPts = frame->pts;
    if (!m_threaded) {
        const int ret = encode(frame);
        return ret < 0 ? ret : 0;
    }
    if (!m_queue)
        return AVERROR_EOF;
    AVFrame *copy = av_frame_clone(frame);
    if (!copy)
        return AVERROR(ENOMEM);
    const int ret = av_thread_message_queue_send(m_queue, &copy, 0);
    if (ret < 0) {
        av_frame_free(&copy);
        return ret;
    }
    return 0;
}

int FFMediaEncoder::ThreadProc()
{
    for (;;) {
        AVFrame *frame = nullptr;
        const int ret = av_thread_message_queue_recv(m_queue, &frame, 0);
        if (ret < 0) {
            av_thread_message_queue_set_err_send(m_queue, ret);
            m_lastError = ret;
            return ret;
        }
        const int result = encode(frame);
        av_frame_free(&frame);
        if (result < 0)
            CEngineLog::logDebug("encode frame failed, errno:%d", result);
    }
}

int FFMediaEncoder::encode(AVFrame *frame)
{
    return encodeToCodec(frame);
}

void FFMediaEncoder::deliver(AVPacket *packet)
{
    std::lock_guard<std::mutex> guard(m_receiversLock);
    for (IFFEncoderDelegate *receiver : m_receivers)
        receiver->OnPacket(packet, this);
    ++m_packetsDelivered;
}

int FFMediaEncoder::encodeToCodec(AVFrame *frame)
{
    if (!m_opened)
        return -1;
    int ret = avcodec_send_frame(m_context, frame);
    if (ret < 0)
        return ret;
    AVPacket *packet = av_packet_alloc();
    if (!packet)
        return AVERROR(ENOMEM);
    int count = 0;
    for (;;) {
        ret = avcodec_receive_packet(m_context, packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) {
            ret = count;
            break;
        }
        if (ret < 0)
            break;
        deliver(packet);
        av_packet_unref(packet);
        ++count;
    }
    av_packet_free(&packet);
    return ret;
}

void FFMediaEncoder::stop()
{
    if (m_queue) {
        av_thread_message_queue_set_err_send(m_queue, AVERROR_EOF);
        av_thread_message_queue_set_err_recv(m_queue, AVERROR_EOF);
        wait();
        av_thread_message_queue_free(&m_queue);
    }
    if (!m_opened)
        return;
    AVPacket *packet = av_packet_alloc();
    bool flushed = false;
    while (packet) {
        const int ret = avcodec_receive_packet(m_context, packet);
        if (ret == AVERROR(EAGAIN) && !flushed) {
            flushed = true;
            if (avcodec_send_frame(m_context, nullptr) < 0)
                break;
            continue;
        }
        if (ret < 0)
            break;
        deliver(packet);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    m_opened = false;
}
