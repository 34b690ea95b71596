#include "cfileinfo.h"

#include "framegeometry.h"
#include "engine/core/clocalmedia.h"

#include "engine/core/cbstr.h"
#include "engine/core/cenginelog.h"
#include "cmediainfo.h"
#include "engine/core/ctextconv.h"
#include "playbacktypes.h"

#include <atomic>
#include <string>
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
}

namespace {
std::atomic<CFileInfo::SequenceProbe> fileInfoSequenceProbe{nullptr};

// FFmpeg's words for an error code
std::string fileInfoErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof(text));
    return text;
}
} // namespace

void CFileInfo::setSequenceProbe(SequenceProbe probe)
{
    fileInfoSequenceProbe = probe;
}

float CFileInfo::guessSampleAspectRatio(AVStream *stream)
{
    if (!stream)
        return 1.0f;
    const AVRational guess = av_guess_sample_aspect_ratio(nullptr, stream, nullptr);
    if (guess.num != 0 && guess.den != 0)
        return static_cast<float>(av_q2d(guess));
    const AVRational own = stream->sample_aspect_ratio;
    const AVRational codec = stream->codecpar->sample_aspect_ratio;
    if (own.num != 0 && own.den != 0 && av_cmp_q(own, codec) != 0)
        return static_cast<float>(av_q2d(own));
    if (codec.num != 0 && codec.den != 0)
        return static_cast<float>(av_q2d(codec));
    return 1.0f;
}

bool CFileInfo::fillFileInfo(AVFormatContext *input, FILE_INFO *info)
{
    if (!input || !info)
        return false;
    AVCodecContext *context = avcodec_alloc_context3(nullptr);
    if (!context) {
        CEngineLog::logToHost("GetFileInfo Error: avcodec_alloc_context3");
        return false;
    }
    if (input->duration != AV_NOPTS_VALUE)
        info->duration = input->duration / 1000;
    else
        info->duration = CMediaInfo::durationMs(input->url);
    info->fileName = CBstr::fromUtf8(input->url ? input->url : "");
    info->formatName = CBstr::fromUtf8(input->iformat && input->iformat->long_name ? input->iformat->long_name : "");

    bool ok = true;
    for (unsigned i = 0; i < input->nb_streams && ok; ++i) {
        AVStream *stream = input->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
            continue;
        const int copied = avcodec_parameters_to_context(context, stream->codecpar);
        if (copied < 0) {
            CEngineLog::logAvError(copied);
            ok = false;
            break;
        }
        context->pkt_timebase = stream->time_base;
        const AVCodec *codec = type == AVMEDIA_TYPE_VIDEO ? videoDecoderFor(stream) : avcodec_find_decoder(context->codec_id);
        if (!codec) {
            CEngineLog::logToHost("CFileInfo::GetFileInfo no decoder for the %s stream %u (%s) of %s",
                                  type == AVMEDIA_TYPE_VIDEO ? "video" : "sound", i, avcodec_get_name(context->codec_id),
                                  input->url ? input->url : "");
            ok = false;
            break;
        }
        if (type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            if (info->videoCount >= kFileInfoMaxStreams)
                continue;
            FILE_VIDEO_INFO &video = info->video[info->videoCount];
            video.streamIndex = static_cast<int32_t>(i);
            video.frameRate = stream->avg_frame_rate.den ? static_cast<float>(av_q2d(stream->avg_frame_rate)) : 0.0f;
            // The size as shown: a quarter turn of the display matrix exchanges the sides
            const bool turned = orientationSwapsSize(streamOrientation(stream));
            video.width = turned ? stream->codecpar->height : stream->codecpar->width;
            video.height = turned ? stream->codecpar->width : stream->codecpar->height;
            const float sample = guessSampleAspectRatio(stream);
            video.sampleAspectRatio = turned && sample > 0.0f ? 1.0f / sample : sample;
            video.codecName = CBstr::fromUtf8(codec->long_name ? codec->long_name : codec->name);
            const char *pixel = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream->codecpar->format));
            video.pixelFormatName = CBstr::fromUtf8(pixel ? pixel : "");
            ++info->videoCount;
        } else if (type == AVMEDIA_TYPE_AUDIO) {
            if (info->audioCount >= kFileInfoMaxStreams)
                continue;
            FILE_AUDIO_INFO &audio = info->audio[info->audioCount];
            if (const AVDictionaryEntry *language = av_dict_get(stream->metadata, "language", nullptr, 0))
                audio.language = CBstr::fromUtf8(language->value);
            audio.streamIndex = static_cast<int32_t>(i);
            const auto format = static_cast<AVSampleFormat>(stream->codecpar->format);
            audio.bitsPerSample = av_get_bytes_per_sample(format) * 8;
            audio.sampleRate = stream->codecpar->sample_rate;
            audio.codecName = CBstr::fromUtf8(codec->long_name ? codec->long_name : codec->name);
            const char *sample = av_get_sample_fmt_name(format);
            audio.sampleFormatName = CBstr::fromUtf8(sample ? sample : "");
            audio.channels = stream->codecpar->ch_layout.nb_channels;
            ++info->audioCount;
        }
    }
    avcodec_free_context(&context);
    return ok;
}

int CFileInfo::GetFileInfo(const char16_t *path, FILE_INFO *info)
{
    if (!path || !info)
        return 0;
    std::string utf8 = CTextConv::toUtf8(path);
    struct stat attributes{};
    if (::stat(utf8.c_str(), &attributes) != 0)
        return 0;
    if (S_ISDIR(attributes.st_mode)) {
        const SequenceProbe probe = fileInfoSequenceProbe;
        return probe && probe(utf8.c_str(), info) ? 1 : 0;
    }
    if (clocalmedia::isSpecialFile(utf8)) {
        CEngineLog::logToHost("CFileInfo::GetFileInfo: not a file, refused: %s", utf8.c_str());
        return 0;
    }
    if (utf8.size() > 1023)
        utf8.resize(1023);
    AVFormatContext *input = avformat_alloc_context();
    if (!input) {
        CEngineLog::logToHost("CFileInfo::GetFileInfo Error: avformat_alloc_context");
        return 0;
    }
    AVDictionary *options = nullptr;
    av_dict_set(&options, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
    int result = avformat_open_input(&input, utf8.c_str(), nullptr, &options);
    av_dict_set(&options, "scan_all_pmts", nullptr, AV_DICT_MATCH_CASE);
    av_dict_free(&options);
    if (result < 0) {
        CEngineLog::logToHost("CFileInfo::GetFileInfo cannot open %s: %s", utf8.c_str(), fileInfoErrorText(result).c_str());
        return 0;
    }
    av_format_inject_global_side_data(input);
    result = avformat_find_stream_info(input, nullptr);
    int filled = 0;
    if (result < 0)
        CEngineLog::logToHost("CFileInfo::GetFileInfo cannot read the streams of %s: %s", utf8.c_str(),
                              fileInfoErrorText(result).c_str());
    else
        filled = fillFileInfo(input, info) ? 1 : 0;
    avformat_close_input(&input);
    return filled;
}
