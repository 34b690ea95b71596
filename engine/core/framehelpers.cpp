#include "framehelpers.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
}

namespace FrameHelpers {

int colorDataTypeToPixelFormat(int32_t type)
{
    switch (type) {
    case CDT_BGR0:
        return AV_PIX_FMT_BGR0;
    case CDT_BGRA:
        return AV_PIX_FMT_BGRA;
    case CDT_BGR24:
        return AV_PIX_FMT_BGR24;
    default:
        return AV_PIX_FMT_NONE;
    }
}

int colorDataTypeBytesPerPixel(int32_t type)
{
    switch (type) {
    case CDT_BGR0:
    case CDT_BGRA:
        return 4;
    case CDT_BGR24:
        return 3;
    default:
        return 0;
    }
}

AVFrame *allocVideoFrame(int width, int height, int align, int pixelFormat)
{
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    frame->width = width;
    frame->height = height;
    frame->format = pixelFormat;
    if (av_frame_get_buffer(frame, align) < 0) {
        av_frame_free(&frame);
        return nullptr;
    }
    return frame;
}

AVFrame *wrapImageBuffer(uint8_t *buffer, int width, int height, int pixelFormat, int align, int64_t pts)
{
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    if (av_image_fill_arrays(frame->data, frame->linesize, buffer, static_cast<AVPixelFormat>(pixelFormat), width,
                             height, align) < 0) {
        av_frame_free(&frame);
        return nullptr;
    }
    frame->width = width;
    frame->height = height;
    frame->format = pixelFormat;
    frame->pts = pts;
    return frame;
}

bool attachRawBuffer(AVFrame *frame, int size)
{
    if (!frame || size <= 0)
        return false;
    AVBufferRef *buffer = av_buffer_allocz(static_cast<size_t>(size));
    if (!buffer)
        return false;
    // The frame owns the bytes and frees them with itself
    av_buffer_unref(&frame->buf[0]);
    frame->buf[0] = buffer;
    frame->data[0] = buffer->data;
    frame->linesize[0] = size;
    return true;
}

AVFrame *allocRawFrame(int size)
{
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    if (!attachRawBuffer(frame, size)) {
        av_frame_free(&frame);
        return nullptr;
    }
    return frame;
}

} // namespace FrameHelpers
