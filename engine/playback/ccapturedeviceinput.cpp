#include "ccapturedeviceinput.h"

#include "ccapturedevicelist.h"
#include "engine/core/cenginelog.h"
#include "cinputformatregistry.h"

#include <chrono>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <thread>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {
struct CaptureInputPrivate
{
    const AVClass *avClass;
    char *videoSize;
    char *pixelFormat;
    char *frameRate;
    AVFormatContext *inputs[2];
    int inputStream[2];
    int outputStream[2];
    int count;
    int next;
};

std::mutex captureInputStandInLock;
std::string captureInputStandInVideo;
std::string captureInputStandInAudio;

const AVOption captureInputOptions[] = {
    {"video_size", "size of the captured picture", offsetof(CaptureInputPrivate, videoSize), AV_OPT_TYPE_STRING,
     {0}, 0, 0, AV_OPT_FLAG_DECODING_PARAM, nullptr},
    {"pixel_format", "pixel format of the captured picture", offsetof(CaptureInputPrivate, pixelFormat),
     AV_OPT_TYPE_STRING, {0}, 0, 0, AV_OPT_FLAG_DECODING_PARAM, nullptr},
    {"framerate", "capture frame rate", offsetof(CaptureInputPrivate, frameRate), AV_OPT_TYPE_STRING, {0}, 0, 0,
     AV_OPT_FLAG_DECODING_PARAM, nullptr},
    {nullptr, nullptr, 0, AV_OPT_TYPE_STRING, {0}, 0, 0, 0, nullptr},
};

void captureInputCloseAll(CaptureInputPrivate *priv)
{
    for (AVFormatContext *&input : priv->inputs)
        if (input)
            avformat_close_input(&input);
    priv->count = 0;
}

// Opens one device as a non-blocking input and adds its first stream of the type to context.
int captureInputOpenOne(AVFormatContext *context, CaptureInputPrivate *priv, const char *formatName,
                        const std::string &url, AVMediaType type, AVDictionary **options)
{
    const AVInputFormat *format = av_find_input_format(formatName);
    if (!format) {
        CEngineLog::logToHost("capture device: no input format %s", formatName);
        return AVERROR_DEMUXER_NOT_FOUND;
    }
    AVFormatContext *input = avformat_alloc_context();
    if (!input)
        return AVERROR(ENOMEM);
    input->interrupt_callback = context->interrupt_callback;
    input->flags |= AVFMT_FLAG_NONBLOCK;
    int result = avformat_open_input(&input, url.c_str(), format, options);
    if (result < 0) {
        char text[128];
        av_strerror(result, text, sizeof(text));
        CEngineLog::logToHost("capture device: cannot open %s (%s): %s", url.c_str(), formatName, text);
        return result;
    }
    int found = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == type) {
            found = static_cast<int>(i);
            break;
        }
    AVStream *stream = found >= 0 ? avformat_new_stream(context, nullptr) : nullptr;
    if (!stream) {
        avformat_close_input(&input);
        return found >= 0 ? AVERROR(ENOMEM) : AVERROR_STREAM_NOT_FOUND;
    }
    const AVStream *source = input->streams[found];
    result = avcodec_parameters_copy(stream->codecpar, source->codecpar);
    if (result < 0) {
        avformat_close_input(&input);
        return result;
    }
    stream->time_base = source->time_base;
    stream->avg_frame_rate = source->avg_frame_rate;
    stream->r_frame_rate = source->r_frame_rate;
    // Device clocks count microseconds since long ago: no wrapping
    stream->pts_wrap_bits = 64;
    priv->inputs[priv->count] = input;
    priv->inputStream[priv->count] = found;
    priv->outputStream[priv->count] = stream->index;
    ++priv->count;
    return 0;
}
} // namespace

void CCaptureDeviceInput::setStandInFormats(const char *videoFormat, const char *audioFormat)
{
    std::lock_guard<std::mutex> guard(captureInputStandInLock);
    captureInputStandInVideo = videoFormat ? videoFormat : "";
    captureInputStandInAudio = audioFormat ? audioFormat : "";
}

void CCaptureDeviceInput::splitDeviceString(const std::string &deviceString, std::string *video, std::string *audio)
{
    video->clear();
    audio->clear();
    if (deviceString.compare(0, 6, "video=") == 0) {
        const std::string rest = deviceString.substr(6);
        const size_t split = rest.rfind(":audio=");
        if (split == std::string::npos) {
            *video = rest;
        } else {
            *video = rest.substr(0, split);
            *audio = rest.substr(split + 7);
        }
    } else if (deviceString.compare(0, 6, "audio=") == 0) {
        *audio = deviceString.substr(6);
    } else {
        *video = deviceString;
    }
}

int CCaptureDeviceInput::readHeader(AVFormatContext *context)
{
    auto *priv = static_cast<CaptureInputPrivate *>(context->priv_data);
    priv->count = 0;
    priv->next = 0;
    std::string videoName, audioName;
    splitDeviceString(context->url ? context->url : "", &videoName, &audioName);
    std::string videoFormat, audioFormat;
    {
        std::lock_guard<std::mutex> guard(captureInputStandInLock);
        videoFormat = captureInputStandInVideo;
        audioFormat = captureInputStandInAudio;
    }
    const bool standIn = !videoFormat.empty() || !audioFormat.empty();
    avdevice_register_all();
    if (!standIn) {
        videoFormat = "video4linux2";
        audioFormat = "alsa";
    }
    int result = 0;
    if (!videoName.empty()) {
        const std::string device = standIn ? videoName : CCaptureDeviceList::resolveVideoDevice(videoName);
        if (device.empty()) {
            CEngineLog::logToHost("capture device: no video device named %s", videoName.c_str());
            return AVERROR(ENODEV);
        }
        AVDictionary *options = nullptr;
        if (priv->videoSize && *priv->videoSize)
            av_dict_set(&options, "video_size", priv->videoSize, 0);
        if (priv->pixelFormat && *priv->pixelFormat)
            av_dict_set(&options, "pixel_format", priv->pixelFormat, 0);
        if (priv->frameRate && *priv->frameRate)
            av_dict_set(&options, "framerate", priv->frameRate, 0);
        // Wall-clock time stamps, as the sound device gives them
        if (!standIn)
            av_dict_set(&options, "timestamps", "abs", 0);
        result = captureInputOpenOne(context, priv, videoFormat.c_str(), device, AVMEDIA_TYPE_VIDEO, &options);
        av_dict_free(&options);
    }
    if (result >= 0 && !audioName.empty()) {
        const std::string device = standIn ? audioName : CCaptureDeviceList::resolveAudioDevice(audioName);
        result = captureInputOpenOne(context, priv, audioFormat.c_str(), device, AVMEDIA_TYPE_AUDIO, nullptr);
    }
    if (result >= 0 && priv->count == 0)
        result = AVERROR(ENODEV);
    if (result < 0)
        captureInputCloseAll(priv);
    return result;
}

int CCaptureDeviceInput::readPacket(AVFormatContext *context, AVPacket *packet)
{
    auto *priv = static_cast<CaptureInputPrivate *>(context->priv_data);
    if (priv->count == 0)
        return AVERROR_EOF;
    for (;;) {
        for (int attempt = 0; attempt < priv->count; ++attempt) {
            const int i = (priv->next + attempt) % priv->count;
            const int result = av_read_frame(priv->inputs[i], packet);
            if (result == AVERROR(EAGAIN))
                continue;
            if (result < 0)
                return result;
            if (packet->stream_index != priv->inputStream[i]) {
                av_packet_unref(packet);
                continue;
            }
            packet->stream_index = priv->outputStream[i];
            // The other device comes first next time
            priv->next = (i + 1) % priv->count;
            return 0;
        }
        if (context->flags & AVFMT_FLAG_NONBLOCK)
            return AVERROR(EAGAIN);
        const AVIOInterruptCB &interrupt = context->interrupt_callback;
        if (interrupt.callback && interrupt.callback(interrupt.opaque))
            return AVERROR_EXIT;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int CCaptureDeviceInput::readClose(AVFormatContext *context)
{
    captureInputCloseAll(static_cast<CaptureInputPrivate *>(context->priv_data));
    return 0;
}

const AVInputFormat *CCaptureDeviceInput::inputFormat()
{
    static const AVClass captureClass =
        CInputFormatRegistry::deviceClass("capture device", captureInputOptions, AV_CLASS_CATEGORY_DEVICE_INPUT);
    static const AVInputFormat format = CInputFormatRegistry::deviceFormat(
        "capture_device", "V4L2 video and ALSA sound capture devices", &captureClass, sizeof(CaptureInputPrivate),
        &CCaptureDeviceInput::readHeader, &CCaptureDeviceInput::readPacket, &CCaptureDeviceInput::readClose);
    return &format;
}
