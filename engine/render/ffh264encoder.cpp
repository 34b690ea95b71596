#include "ffh264encoder.h"

#include "engine/core/cenginelog.h"
#include "iffvideoencoderdelegate.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
}

FFH264Encoder::FFH264Encoder(IFFVideoEncoderDelegate *delegate) : m_delegate(delegate), m_lastPts(AV_NOPTS_VALUE) {}

FFH264Encoder::~FFH264Encoder()
{
    close();
}

int FFH264Encoder::open(const Settings &settings)
{
    close();
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return -1;
    m_context = avcodec_alloc_context3(codec);
    if (!m_context)
        return AVERROR(ENOMEM);
    m_context->bit_rate = kBitRate;
    m_context->width = settings.width;
    m_context->height = settings.height;
    m_context->gop_size = settings.rate;
    m_context->pix_fmt = AV_PIX_FMT_YUV420P;
    m_context->time_base = AVRational{1, settings.rate};
    m_context->framerate = AVRational{settings.rate, 1};
    m_context->profile = FF_PROFILE_H264_MAIN;
    m_context->max_b_frames = 0;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "tune", "zerolatency", 0);
    av_dict_set(&options, "preset", "superfast", 0);
    const int ret = avcodec_open2(m_context, codec, &options);
    av_dict_free(&options);
    if (ret < 0) {
        avcodec_free_context(&m_context);
        return ret;
    }
    m_lastPts = AV_NOPTS_VALUE;
    return 0;
}

void FFH264Encoder::close()
{
    avcodec_free_context(&m_context);
}

int FFH264Encoder::encode(AVFrame *frame)
{
    if (!m_context || !frame)
        return -1;
    // Pictures faster than the stream's rate would repeat a time stamp, which the container refuses
    if (m_lastPts != AV_NOPTS_VALUE && frame->pts <= m_lastPts)
        return 0;
    m_lastPts = frame->pts;
    if (avcodec_send_frame(m_context, frame) < 0)
        return -1;
    AVPacket *packet = av_packet_alloc();
    if (!packet)
        return -1;
    int result = 0;
    for (;;) {
        const int ret = avcodec_receive_packet(m_context, packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            result = -1;
            break;
        }
        if (m_delegate)
            m_delegate->onEncodedPacket(packet);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return result;
}
