#pragma once

#include "iffvideoencoder.h"

#include <cstdint>

class IFFVideoEncoderDelegate;

// libx264 for preview streams: Main profile, no B-frames, zero latency, a key frame every
// rate frames, time base 1/rate.
class FFH264Encoder : public IFFVideoEncoder
{
public:
    static constexpr int64_t kBitRate = 500000;

    explicit FFH264Encoder(IFFVideoEncoderDelegate *delegate);
    ~FFH264Encoder() override;

    int open(const Settings &settings) override;
    void close() override;
    int encode(AVFrame *frame) override;
    AVCodecContext *codecContext() override { return m_context; }

private:
    IFFVideoEncoderDelegate *m_delegate;
    AVCodecContext *m_context = nullptr;
    int64_t m_lastPts;
};
