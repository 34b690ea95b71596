#include "ffmediah26xencoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

FFMediaH26XEncoder::FFMediaH26XEncoder(int avCodecId) : FFMediaEncoder(avCodecId)
{
    m_queueCapacity = 3;
    if (!m_context)
        return;
    // The Main profile is an H.264 notion; HEVC keeps its encoder's default
    if (avCodecId == AV_CODEC_ID_H264)
        m_context->profile = FF_PROFILE_H264_MAIN;
    m_context->pix_fmt = AV_PIX_FMT_YUV420P;
    m_context->max_b_frames = 0;
}

FFMediaH26XEncoder::~FFMediaH26XEncoder()
{
    stop();
}
