#include "cpicturefile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "picturelimits.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {
struct PictureFileMemory
{
    const uint8_t *data;
    size_t size;
    size_t position;
};

int pictureFileRead(void *opaque, uint8_t *buffer, int size)
{
    PictureFileMemory *memory = static_cast<PictureFileMemory *>(opaque);
    const size_t left = memory->size - memory->position;
    if (left == 0)
        return AVERROR_EOF;
    const size_t n = std::min(left, static_cast<size_t>(size));
    std::memcpy(buffer, memory->data + memory->position, n);
    memory->position += n;
    return static_cast<int>(n);
}

int64_t pictureFileSeek(void *opaque, int64_t offset, int whence)
{
    PictureFileMemory *memory = static_cast<PictureFileMemory *>(opaque);
    if (whence == AVSEEK_SIZE)
        return static_cast<int64_t>(memory->size);
    int64_t target = offset;
    if ((whence & 3) == SEEK_CUR)
        target += static_cast<int64_t>(memory->position);
    else if ((whence & 3) == SEEK_END)
        target += static_cast<int64_t>(memory->size);
    if (target < 0 || target > static_cast<int64_t>(memory->size))
        return AVERROR(EINVAL);
    memory->position = static_cast<size_t>(target);
    return target;
}

// FFmpeg's picture demuxers: the "_pipe" family and the single-picture formats. Probing chooses
// among every demuxer; an input another kind of demuxer claims is refused.
const char *pictureFileFormats()
{
    static std::string names;
    static std::once_flag once;
    std::call_once(once, [] {
        void *state = nullptr;
        while (const AVInputFormat *format = av_demuxer_iterate(&state)) {
            const std::string name = format->name;
            const bool pipe = name.size() > 5 && name.compare(name.size() - 5, 5, "_pipe") == 0;
            if (pipe || name == "gif" || name == "ico")
                names += (names.empty() ? "" : ",") + name;
        }
    });
    return names.c_str();
}

// Refuses frame buffers beyond the picture limits before the decoder gets them.
int pictureFileGetBuffer(AVCodecContext *context, AVFrame *frame, int flags)
{
    const int bytes = av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, 1);
    if (frame->width > PictureLimits::kMaxSide || frame->height > PictureLimits::kMaxSide || bytes < 0 ||
        bytes > PictureLimits::kMaxBytes)
        return AVERROR(EINVAL);
    return avcodec_default_get_buffer2(context, frame, flags);
}

// Opens the input of an I/O context with the picture demuxers only; false when none takes it.
bool pictureFileOpenInput(AVFormatContext **format, AVIOContext *io)
{
    *format = avformat_alloc_context();
    if (!*format)
        return false;
    (*format)->pb = io;
    (*format)->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "format_whitelist", pictureFileFormats(), 0);
    const bool opened = avformat_open_input(format, nullptr, nullptr, &options) >= 0;
    av_dict_free(&options);
    return opened;
}

// Decodes the first video picture of an opened input. The stream is not analysed first: the
// analysis would decode with a decoder of its own, outside the limits.
AVFrame *pictureFileDecodeInput(AVFormatContext *format)
{
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0)
        return nullptr;
    const AVCodecParameters *parameters = format->streams[stream]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext *context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    context->max_pixels = PictureLimits::kMaxSide * PictureLimits::kMaxSide;
    context->get_buffer2 = pictureFileGetBuffer;
    context->thread_count = 1;
    AVFrame *frame = nullptr;
    AVPacket *packet = av_packet_alloc();
    if (packet && avcodec_parameters_to_context(context, parameters) >= 0 && avcodec_open2(context, codec, nullptr) >= 0) {
        frame = av_frame_alloc();
        bool done = false;
        bool draining = false;
        while (frame) {
            const int received = avcodec_receive_frame(context, frame);
            if (received == 0) {
                done = true;
                break;
            }
            if (received != AVERROR(EAGAIN) || draining)
                break;
            if (av_read_frame(format, packet) < 0) {
                draining = true;
                avcodec_send_packet(context, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
        if (!done || !PictureLimits::fits(frame->width, frame->height, 1))
            av_frame_free(&frame);
    }
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return frame;
}
} // namespace

AVFrame *CPictureFile::decodeFrame(const std::string &path)
{
    // "file:" keeps a path with a colon from naming another protocol; only files are read
    AVIOContext *io = nullptr;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avio_open2(&io, ("file:" + path).c_str(), AVIO_FLAG_READ, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0 || !io)
        return nullptr;
    AVFrame *frame = nullptr;
    const int64_t size = avio_size(io);
    AVFormatContext *format = nullptr;
    if (size > 0 && size <= PictureLimits::kMaxFileBytes && pictureFileOpenInput(&format, io)) {
        frame = pictureFileDecodeInput(format);
        avformat_close_input(&format);
    } else {
        avformat_free_context(format);
    }
    avio_closep(&io);
    return frame;
}

AVFrame *CPictureFile::decodeFrameFromMemory(const uint8_t *data, size_t size)
{
    if (!data || size == 0 || static_cast<uint64_t>(size) > static_cast<uint64_t>(PictureLimits::kMaxFileBytes))
        return nullptr;
    PictureFileMemory memory{data, size, 0};
    const int bufferSize = 65536;
    uint8_t *buffer = static_cast<uint8_t *>(av_malloc(bufferSize));
    if (!buffer)
        return nullptr;
    AVIOContext *io = avio_alloc_context(buffer, bufferSize, 0, &memory, pictureFileRead, nullptr, pictureFileSeek);
    if (!io) {
        av_free(buffer);
        return nullptr;
    }
    AVFrame *frame = nullptr;
    AVFormatContext *format = nullptr;
    if (pictureFileOpenInput(&format, io)) {
        frame = pictureFileDecodeInput(format);
        avformat_close_input(&format);
    } else {
        avformat_free_context(format);
    }
    av_freep(&io->buffer);
    avio_context_free(&io);
    return frame;
}

AVFrame *CPictureFile::convertFrame(const AVFrame *frame, int32_t width, int32_t height, int pixelFormat, int align)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || !PictureLimits::fits(width, height, 1))
        return nullptr;
    const int bytes = av_image_get_buffer_size(static_cast<AVPixelFormat>(pixelFormat), width, height, align);
    if (bytes < 0 || bytes > PictureLimits::kMaxBytes)
        return nullptr;
    SwsContext *scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width,
                                        height, static_cast<AVPixelFormat>(pixelFormat), SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
    if (!scaler)
        return nullptr;
    AVFrame *out = av_frame_alloc();
    bool ok = false;
    if (out) {
        out->width = width;
        out->height = height;
        out->format = pixelFormat;
        if (av_frame_get_buffer(out, align) >= 0) {
            ok = sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, out->data, out->linesize) > 0;
            out->pts = frame->pts;
        }
    }
    sws_freeContext(scaler);
    if (!ok)
        av_frame_free(&out);
    return out;
}

bool CPictureFile::fromFrame(const AVFrame *frame, int32_t width, int32_t height, Picture *out)
{
    if (!frame || !out)
        return false;
    if (width <= 0 || height <= 0) {
        width = frame->width;
        height = frame->height;
    }
    AVFrame *bgra = convertFrame(frame, width, height, AV_PIX_FMT_BGRA, 1);
    if (!bgra)
        return false;
    out->width = width;
    out->height = height;
    out->bgra.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(out->bgra.data() + static_cast<size_t>(y) * width * 4, bgra->data[0] + static_cast<ptrdiff_t>(y) * bgra->linesize[0],
                    static_cast<size_t>(width) * 4);
    av_frame_free(&bgra);
    return true;
}

bool CPictureFile::decodeFile(const std::string &path, Picture *out)
{
    AVFrame *frame = decodeFrame(path);
    const bool ok = fromFrame(frame, 0, 0, out);
    av_frame_free(&frame);
    return ok;
}

bool CPictureFile::decodeMemory(const uint8_t *data, size_t size, Picture *out)
{
    AVFrame *frame = decodeFrameFromMemory(data, size);
    const bool ok = fromFrame(frame, 0, 0, out);
    av_frame_free(&frame);
    return ok;
}

bool CPictureFile::scale(const Picture &in, int32_t width, int32_t height, Picture *out)
{
    if (!out || in.width <= 0 || in.height <= 0 || !PictureLimits::fits(width, height, 4))
        return false;
    if (width == in.width && height == in.height) {
        if (out != &in)
            *out = in;
        return true;
    }
    SwsContext *scaler = sws_getContext(in.width, in.height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_BGRA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler)
        return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const uint8_t *source[4] = {in.bgra.data(), nullptr, nullptr, nullptr};
    const int sourceStride[4] = {in.width * 4, 0, 0, 0};
    uint8_t *target[4] = {pixels.data(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {width * 4, 0, 0, 0};
    const bool ok = sws_scale(scaler, source, sourceStride, 0, in.height, target, targetStride) > 0;
    sws_freeContext(scaler);
    if (!ok)
        return false;
    out->width = width;
    out->height = height;
    out->bgra.swap(pixels);
    return true;
}

void CPictureFile::keyOpaqueBlack(Picture *picture)
{
    if (!picture)
        return;
    uint8_t *p = picture->bgra.data();
    const size_t count = picture->bgra.size() / 4;
    for (size_t i = 0; i < count; ++i, p += 4) {
        if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255)
            p[3] = 0;
    }
}
