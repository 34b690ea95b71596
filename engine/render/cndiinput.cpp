#include "cndiinput.h"

#include "engine/core/cenginelog.h"
#include "engine/playback/cinputformatregistry.h"

#include "platform/ndi/Processing.NDI.Lib.h"

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace {
struct NdiInputPrivate
{
    const AVClass *avClass;
    char *name;
    char *address;
    int64_t waitSources;
    NDIlib_recv_instance_t receiver;
    NDIlib_video_frame_v2_t held;
    int hasHeld;
    int initialized;
    int width;
    int height;
    int fourcc;
    int64_t startUs;
};

const AVOption ndiInputOptions[] = {
    {"ndi_name", "NDI source name", offsetof(NdiInputPrivate, name), AV_OPT_TYPE_STRING, {0}, 0, 0,
     AV_OPT_FLAG_DECODING_PARAM, nullptr},
    {"ndi_ip_address", "NDI source address (host:port)", offsetof(NdiInputPrivate, address), AV_OPT_TYPE_STRING,
     {0}, 0, 0, AV_OPT_FLAG_DECODING_PARAM, nullptr},
    {"wait_sources", "time to wait for the source to be announced", offsetof(NdiInputPrivate, waitSources),
     AV_OPT_TYPE_DURATION, {.i64 = 1000000}, 0, static_cast<double>(INT64_MAX), AV_OPT_FLAG_DECODING_PARAM, nullptr},
    {nullptr, nullptr, 0, AV_OPT_TYPE_STRING, {0}, 0, 0, 0, nullptr},
};

std::string ndiInputTrim(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int64_t ndiInputNowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ndiInputInterrupted(AVFormatContext *context)
{
    const AVIOInterruptCB &interrupt = context->interrupt_callback;
    return interrupt.callback && interrupt.callback(interrupt.opaque);
}

AVPixelFormat ndiInputPixelFormat(int fourcc)
{
    switch (fourcc) {
    case NDIlib_FourCC_video_type_BGRA:
        return AV_PIX_FMT_BGRA;
    case NDIlib_FourCC_video_type_BGRX:
        return AV_PIX_FMT_BGR0;
    case NDIlib_FourCC_video_type_RGBA:
        return AV_PIX_FMT_RGBA;
    case NDIlib_FourCC_video_type_RGBX:
        return AV_PIX_FMT_RGB0;
    case NDIlib_FourCC_video_type_UYVY:
        return AV_PIX_FMT_UYVY422;
    default:
        return AV_PIX_FMT_NONE;
    }
}

// Next picture within ms, in slices so an interrupt ends the wait: 1 picture, 0 none, <0 error.
int ndiInputCapture(AVFormatContext *context, NdiInputPrivate *priv, int64_t ms, NDIlib_video_frame_v2_t *frame)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (ndiInputInterrupted(context))
            return AVERROR_EXIT;
        const NDIlib_frame_type_e type = NDIlib_recv_capture_v2(priv->receiver, frame, nullptr, nullptr, 50);
        if (type == NDIlib_frame_type_video)
            return 1;
        if (type == NDIlib_frame_type_error)
            return AVERROR_EOF;
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}
} // namespace

int CNdiInput::readHeader(AVFormatContext *context)
{
    // FFmpeg does not close an input whose header failed: its receiver and initialisation end here
    const int ret = openSource(context);
    if (ret < 0)
        readClose(context);
    return ret;
}

int CNdiInput::openSource(AVFormatContext *context)
{
    auto *priv = static_cast<NdiInputPrivate *>(context->priv_data);
    if (!NDIlib_initialize())
        return AVERROR(EIO);
    priv->initialized = 1;
    std::string name = ndiInputTrim(priv->name && priv->name[0] ? priv->name : (context->url ? context->url : ""));
    const std::string address = ndiInputTrim(priv->address ? priv->address : "");
    std::string url = address;
    if (url.empty()) {
        // Find the source by name among the announced ones
        NDIlib_find_create_t settings{true, nullptr, nullptr};
        NDIlib_find_instance_t finder = NDIlib_find_create_v2(&settings);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(priv->waitSources);
        while (finder && url.empty()) {
            uint32_t count = 0;
            const NDIlib_source_t *sources = NDIlib_find_get_current_sources(finder, &count);
            for (uint32_t i = 0; i < count && sources; ++i)
                if (sources[i].p_ndi_name && name == sources[i].p_ndi_name && sources[i].p_url_address)
                    url = sources[i].p_url_address;
            if (!url.empty() || std::chrono::steady_clock::now() >= deadline || ndiInputInterrupted(context))
                break;
            NDIlib_find_wait_for_sources(finder, 100);
        }
        if (finder)
            NDIlib_find_destroy(finder);
        if (url.empty()) {
            CEngineLog::logToHost("NDI input: source %s not found", name.c_str());
            return AVERROR(EIO);
        }
    }
    NDIlib_recv_create_v3_t settings{};
    settings.source_to_connect_to.p_ndi_name = name.c_str();
    settings.source_to_connect_to.p_url_address = url.c_str();
    settings.color_format = NDIlib_recv_color_format_BGRX_BGRA;
    settings.bandwidth = NDIlib_recv_bandwidth_highest;
    settings.allow_video_fields = false;
    settings.p_ndi_recv_name = "Zorvane Vox";
    priv->receiver = NDIlib_recv_create_v3(&settings);
    if (!priv->receiver)
        return AVERROR(EIO);
    // The first picture gives the stream's size and format
    const int got = ndiInputCapture(context, priv, 5000, &priv->held);
    if (got <= 0) {
        CEngineLog::logToHost("NDI input: no picture from %s", name.c_str());
        return got < 0 ? got : AVERROR(EIO);
    }
    priv->hasHeld = 1;
    const AVPixelFormat format = ndiInputPixelFormat(priv->held.FourCC);
    if (format == AV_PIX_FMT_NONE)
        return AVERROR_INVALIDDATA;
    priv->width = priv->held.xres;
    priv->height = priv->held.yres;
    priv->fourcc = priv->held.FourCC;
    priv->startUs = ndiInputNowUs();
    AVStream *stream = avformat_new_stream(context, nullptr);
    if (!stream)
        return AVERROR(ENOMEM);
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_RAWVIDEO;
    stream->codecpar->format = format;
    stream->codecpar->width = priv->width;
    stream->codecpar->height = priv->height;
    stream->codecpar->codec_tag = 0;
    const AVRational rate{priv->held.frame_rate_N > 0 ? priv->held.frame_rate_N : 30000,
                          priv->held.frame_rate_D > 0 ? priv->held.frame_rate_D : 1001};
    stream->avg_frame_rate = rate;
    stream->r_frame_rate = rate;
    stream->codecpar->bit_rate = av_rescale(static_cast<int64_t>(priv->held.line_stride_in_bytes) * priv->height * 8,
                                            rate.num, rate.den);
    stream->time_base = AVRational{1, 1000000};
    stream->pts_wrap_bits = 64;
    return 0;
}

int CNdiInput::readPacket(AVFormatContext *context, AVPacket *packet)
{
    auto *priv = static_cast<NdiInputPrivate *>(context->priv_data);
    NDIlib_video_frame_v2_t frame{};
    if (priv->hasHeld) {
        frame = priv->held;
        priv->hasHeld = 0;
    } else {
        const int got = ndiInputCapture(context, priv, (context->flags & AVFMT_FLAG_NONBLOCK) ? 0 : 1000, &frame);
        if (got < 0)
            return got;
        if (got == 0)
            return AVERROR(EAGAIN);
    }
    // A source that changes its picture size or format ends this stream
    if (frame.xres != priv->width || frame.yres != priv->height || frame.FourCC != priv->fourcc) {
        NDIlib_recv_free_video_v2(priv->receiver, &frame);
        return AVERROR_EOF;
    }
    const int bpp = frame.FourCC == NDIlib_FourCC_video_type_UYVY ? 2 : 4;
    const int stride = frame.line_stride_in_bytes > 0 ? frame.line_stride_in_bytes : frame.xres * bpp;
    const int row = frame.xres * bpp;
    int ret = av_new_packet(packet, row * frame.yres);
    if (ret >= 0) {
        for (int y = 0; y < frame.yres; ++y)
            std::memcpy(packet->data + static_cast<size_t>(y) * row, frame.p_data + static_cast<size_t>(y) * stride,
                        static_cast<size_t>(row));
        packet->pts = packet->dts = ndiInputNowUs() - priv->startUs;
        packet->stream_index = 0;
        packet->flags |= AV_PKT_FLAG_KEY;
    }
    NDIlib_recv_free_video_v2(priv->receiver, &frame);
    return ret;
}

int CNdiInput::readClose(AVFormatContext *context)
{
    auto *priv = static_cast<NdiInputPrivate *>(context->priv_data);
    if (priv->hasHeld) {
        NDIlib_recv_free_video_v2(priv->receiver, &priv->held);
        priv->hasHeld = 0;
    }
    if (priv->receiver) {
        NDIlib_recv_destroy(priv->receiver);
        priv->receiver = nullptr;
    }
    if (priv->initialized) {
        NDIlib_destroy();
        priv->initialized = 0;
    }
    return 0;
}

const AVInputFormat *CNdiInput::inputFormat()
{
    static const AVClass ndiClass =
        CInputFormatRegistry::deviceClass("NDI input", ndiInputOptions, AV_CLASS_CATEGORY_DEVICE_VIDEO_INPUT);
    static const AVInputFormat format = CInputFormatRegistry::deviceFormat(
        "libndi_newtek", "NDI sources", &ndiClass, sizeof(NdiInputPrivate), &CNdiInput::readHeader,
        &CNdiInput::readPacket, &CNdiInput::readClose);
    return &format;
}

void CNdiInput::registerFormat()
{
    if (!CInputFormatRegistry::find("libndi_newtek"))
        CInputFormatRegistry::add("libndi_newtek", inputFormat());
}
