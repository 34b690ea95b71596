#pragma once

struct AVCodecContext;
struct AVFrame;

// A video encoder handing its packets to a delegate.
class IFFVideoEncoder
{
public:
    struct Settings
    {
        int width;
        int height;
        int rate;
    };

    virtual ~IFFVideoEncoder() = default;
    // 0 or a negative FFmpeg error.
    virtual int open(const Settings &settings) = 0;
    virtual void close() = 0;
    // 0 when the frame was taken (its packets delivered), -1 on failure.
    virtual int encode(AVFrame *frame) = 0;
    // Null until opened.
    virtual AVCodecContext *codecContext() = 0;
};
