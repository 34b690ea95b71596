#include "videostate.h"
#include "engine/core/clocalmedia.h"
#include "engine/core/cthreadsignalstack.h"
#include "framegeometry.h"
#include "engine/core/yuvcolour.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {
constexpr int videoStateMaxQueueSize = 15 * 1024 * 1024;
constexpr int videoStateMinFrames = 25;
constexpr double videoStateSyncThresholdMin = 0.04;
constexpr double videoStateSyncThresholdMax = 0.1;
constexpr double videoStateFrameDupThreshold = 0.1;
constexpr double videoStateNoSyncThreshold = 10.0;
constexpr double videoStateExternalSpeedMin = 0.900;
constexpr double videoStateExternalSpeedMax = 1.010;
constexpr double videoStateExternalSpeedStep = 0.001;
constexpr int videoStateExternalMinFrames = 2;
constexpr int videoStateExternalMaxFrames = 10;
constexpr int videoStateAudioMinBuffer = 512;
constexpr int videoStateCallbacksPerSecond = 30;
constexpr double videoStateRefreshRate = 0.01;

// SDL's video calls are not made from two players' threads at once
std::mutex videoStateSdlVideoLock;
std::mutex videoStateOpenerLock;
VideoState::AudioOpener videoStateOpener = nullptr;

uint32_t videoStateDefaultOpener(const SDL_AudioSpec *wanted, SDL_AudioSpec *obtained)
{
    return SDL_OpenAudioDevice(nullptr, 0, wanted, obtained,
                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
}

struct VideoStateTextureFormat
{
    AVPixelFormat format;
    uint32_t texture;
};

const VideoStateTextureFormat videoStateTextureFormats[] = {
    {AV_PIX_FMT_RGB8, SDL_PIXELFORMAT_RGB332},     {AV_PIX_FMT_RGB444, SDL_PIXELFORMAT_RGB444},
    {AV_PIX_FMT_RGB555, SDL_PIXELFORMAT_RGB555},   {AV_PIX_FMT_BGR555, SDL_PIXELFORMAT_BGR555},
    {AV_PIX_FMT_RGB565, SDL_PIXELFORMAT_RGB565},   {AV_PIX_FMT_BGR565, SDL_PIXELFORMAT_BGR565},
    {AV_PIX_FMT_RGB24, SDL_PIXELFORMAT_RGB24},     {AV_PIX_FMT_BGR24, SDL_PIXELFORMAT_BGR24},
    {AV_PIX_FMT_0RGB32, SDL_PIXELFORMAT_RGB888},   {AV_PIX_FMT_0BGR32, SDL_PIXELFORMAT_BGR888},
    {AV_PIX_FMT_NE(RGB0, 0BGR), SDL_PIXELFORMAT_RGBX8888}, {AV_PIX_FMT_NE(BGR0, 0RGB), SDL_PIXELFORMAT_BGRX8888},
    {AV_PIX_FMT_RGB32, SDL_PIXELFORMAT_ARGB8888},  {AV_PIX_FMT_RGB32_1, SDL_PIXELFORMAT_RGBA8888},
    {AV_PIX_FMT_BGR32, SDL_PIXELFORMAT_ABGR8888},  {AV_PIX_FMT_BGR32_1, SDL_PIXELFORMAT_BGRA8888},
};

void videoStateDisplayRect(SDL_Rect *rect, int scrXLeft, int scrYTop, int scrWidth, int scrHeight, int picWidth,
                           int picHeight, AVRational sar)
{
    float aspect = (sar.num == 0 || av_cmp_q(sar, AVRational{0, 1}) <= 0) ? 1.0f : static_cast<float>(av_q2d(sar));
    aspect *= static_cast<float>(picWidth) / static_cast<float>(picHeight);
    int64_t h = scrHeight;
    int64_t w = static_cast<int64_t>(std::lrint(h * aspect)) & ~1;
    if (w > scrWidth) {
        w = scrWidth;
        h = static_cast<int64_t>(std::lrint(w / aspect)) & ~1;
    }
    const int64_t x = (scrWidth - w) / 2;
    const int64_t y = (scrHeight - h) / 2;
    rect->x = scrXLeft + static_cast<int>(x);
    rect->y = scrYTop + static_cast<int>(y);
    rect->w = std::max(static_cast<int>(w), 1);
    rect->h = std::max(static_cast<int>(h), 1);
}
} // namespace

void VideoState::setAudioOpener(AudioOpener opener)
{
    std::lock_guard<std::mutex> guard(videoStateOpenerLock);
    videoStateOpener = opener;
}

VideoState::VideoState()
{
    audioClock.init(audioQueue.serialAddress());
    videoClock.init(videoQueue.serialAddress());
    externalClock.init(nullptr);
}

VideoState::~VideoState()
{
    quit();
    join();
}

void VideoState::join()
{
    if (playThread) {
        SDL_WaitThread(playThread, nullptr);
        playThread = nullptr;
    }
}

bool VideoState::start(const char *name, HWND windowId, int loopFlag)
{
    fileName = name ? name : "";
    hostWindow = windowId;
    loop = loopFlag ? -1 : 1;
    state = 1;
    audioOpenResult = 0;
    videoOpenResult = 0;
    abortRequest = false;
    quitRequest = false;
    paused = true;
    forceRefresh = true;
    playThread = SDL_CreateThread(&VideoState::playThreadEntry, "play_thread", this);
    if (!playThread) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateThread(): %s\n", SDL_GetError());
        state = 3;
        return false;
    }
    return true;
}

int VideoState::playThreadEntry(void *arg)
{
    // A crash report needs a stack of its own on every thread
    CThreadSignalStack::prepare();
    return static_cast<VideoState *>(arg)->playThreadBody();
}

int VideoState::readThreadEntry(void *arg)
{
    // A crash report needs a stack of its own on every thread
    CThreadSignalStack::prepare();
    return static_cast<VideoState *>(arg)->readThreadBody();
}

int VideoState::audioThreadEntry(void *arg)
{
    // A crash report needs a stack of its own on every thread
    CThreadSignalStack::prepare();
    return static_cast<VideoState *>(arg)->audioThreadBody();
}

int VideoState::videoThreadEntry(void *arg)
{
    // A crash report needs a stack of its own on every thread
    CThreadSignalStack::prepare();
    return static_cast<VideoState *>(arg)->videoThreadBody();
}

int VideoState::subtitleThreadEntry(void *arg)
{
    // A crash report needs a stack of its own on every thread
    CThreadSignalStack::prepare();
    return static_cast<VideoState *>(arg)->subtitleThreadBody();
}

int VideoState::interruptCallback(void *opaque)
{
    return static_cast<VideoState *>(opaque)->abortRequest ? 1 : 0;
}

bool VideoState::openPlayer()
{
    if (!pictureFrames.init(&videoQueue, 3, true) || !subtitleFrames.init(&subtitleQueue, 16, false) ||
        !soundFrames.init(&audioQueue, 9, true))
        return false;
    if (!videoQueue.init() || !audioQueue.init() || !subtitleQueue.init()) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateMutex(): %s\n", SDL_GetError());
        return false;
    }
    if (!(m_waitLock = SDL_CreateMutex())) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateMutex(): %s\n", SDL_GetError());
        return false;
    }
    if (!(continueReadThread = SDL_CreateCond())) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateCond(): %s\n", SDL_GetError());
        return false;
    }
    videoClock.init(videoQueue.serialAddress());
    audioClock.init(audioQueue.serialAddress());
    externalClock.init(nullptr);
    audioClockSerial = -1;
    if (startVolume < 0)
        av_log(nullptr, AV_LOG_WARNING, "-volume=%d < 0, setting to 0\n", startVolume);
    if (startVolume > 100)
        av_log(nullptr, AV_LOG_WARNING, "-volume=%d > 100, setting to 100\n", startVolume);
    startVolume = std::min(100, std::max(0, startVolume));
    volume = std::min(SDL_MIX_MAXVOLUME, std::max(0, SDL_MIX_MAXVOLUME * startVolume / 100));
    readThread = SDL_CreateThread(&VideoState::readThreadEntry, "read_thread", this);
    if (!readThread) {
        av_log(nullptr, AV_LOG_FATAL, "SDL_CreateThread(): %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void VideoState::closePlayer()
{
    abortRequest = true;
    if (readThread) {
        SDL_WaitThread(readThread, nullptr);
        readThread = nullptr;
    }
    if (audioIndex >= 0)
        closeStream(audioIndex);
    if (videoIndex >= 0)
        closeStream(videoIndex);
    if (subtitleIndex >= 0)
        closeStream(subtitleIndex);
    if (ic)
        avformat_close_input(&ic);
    videoQueue.destroy();
    audioQueue.destroy();
    subtitleQueue.destroy();
    pictureFrames.destroy();
    soundFrames.destroy();
    subtitleFrames.destroy();
    if (continueReadThread)
        SDL_DestroyCond(continueReadThread);
    continueReadThread = nullptr;
    if (m_waitLock)
        SDL_DestroyMutex(m_waitLock);
    m_waitLock = nullptr;
    sws_freeContext(imageConvert);
    sws_freeContext(subtitleConvert);
    imageConvert = nullptr;
    subtitleConvert = nullptr;
}

void VideoState::destroyRenderer()
{
    std::lock_guard<std::mutex> guard(videoStateSdlVideoLock);
    if (pictureTexture)
        SDL_DestroyTexture(pictureTexture);
    if (subtitleTexture)
        SDL_DestroyTexture(subtitleTexture);
    pictureTexture = subtitleTexture = nullptr;
    if (renderer)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    if (m_sdlVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_sdlVideo = false;
}

int VideoState::playThreadBody()
{
    if (displayDisabled)
        videoIndex = -1;
    if (!openPlayer()) {
        av_log(nullptr, AV_LOG_FATAL, "Failed to initialize VideoState!\n");
        abortRequest = true;
        closePlayer();
        destroyRenderer();
        state = 3;
        return 0;
    }
    double remaining = 0.0;
    while (!quitRequest) {
        if (remaining > 0.0)
            av_usleep(static_cast<unsigned>(remaining * 1000000.0));
        remaining = videoStateRefreshRate;
        if (showMode != -1 && (!paused || forceRefresh))
            refreshPicture(&remaining);
        if (audioOpenResult == -1 && videoOpenResult == -1)
            break;
    }
    closePlayer();
    destroyRenderer();
    state = 15;
    return 0;
}

bool VideoState::streamHasEnoughPackets(AVStream *stream, int index, PlayerPacketQueue *queue) const
{
    return index < 0 || queue->aborted() || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ||
           (queue->count() > videoStateMinFrames &&
            (!queue->duration() || av_q2d(stream->time_base) * static_cast<double>(queue->duration()) > 1.0));
}

int VideoState::readThreadBody()
{
    int streamIndex[AVMEDIA_TYPE_NB];
    std::fill(std::begin(streamIndex), std::end(streamIndex), -1);
    videoIndex = audioIndex = subtitleIndex = -1;
    eof = false;
    AVPacket *packet = av_packet_alloc();
    AVFormatContext *input = avformat_alloc_context();
    AVDictionary *formatOptions = nullptr;
    int error = 0;
    if (!packet || !input) {
        av_log(nullptr, AV_LOG_FATAL, "Could not allocate context.\n");
        error = AVERROR(ENOMEM);
    }
    if (!error) {
        input->interrupt_callback.callback = &VideoState::interruptCallback;
        input->interrupt_callback.opaque = this;
        av_dict_set(&formatOptions, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
        if (clocalmedia::isSpecialFile(fileName)) {
            // A FIFO or a device: opening it could wait for good
            avformat_free_context(input);
            input = nullptr;
            error = AVERROR(EINVAL);
        } else {
            error = avformat_open_input(&input, fileName.c_str(), nullptr, &formatOptions);
        }
        if (error < 0) {
            char text[AV_ERROR_MAX_STRING_SIZE];
            av_strerror(error, text, sizeof(text));
            av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", fileName.c_str(), text);
            input = nullptr;
        } else {
            error = 0;
            av_dict_set(&formatOptions, "scan_all_pmts", nullptr, AV_DICT_MATCH_CASE);
            if (const AVDictionaryEntry *left = av_dict_get(formatOptions, "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
                av_log(nullptr, AV_LOG_ERROR, "Option %s not found.\n", left->key);
                error = AVERROR_OPTION_NOT_FOUND;
            }
        }
    }
    av_dict_free(&formatOptions);
    if (!error) {
        ic = input;
        av_format_inject_global_side_data(ic);
        if (avformat_find_stream_info(ic, nullptr) < 0) {
            av_log(nullptr, AV_LOG_WARNING, "%s: could not find codec parameters\n", fileName.c_str());
            error = -1;
        }
    }
    if (!error) {
        if (ic->pb)
            ic->pb->eof_reached = 0;
        if (seekByBytes < 0)
            seekByBytes = (ic->iformat->flags & AVFMT_TS_DISCONT) && std::strcmp("ogg", ic->iformat->name) != 0;
        maxFrameDuration = (ic->iformat->flags & AVFMT_TS_DISCONT) ? 10.0 : 3600.0;
        const char *formatName = ic->iformat->name;
        realtime = !std::strcmp(formatName, "rtp") || !std::strcmp(formatName, "rtsp") ||
                   !std::strcmp(formatName, "sdp") || fileName.compare(0, 4, "rtp:") == 0 ||
                   fileName.compare(0, 4, "udp:") == 0;
        for (unsigned i = 0; i < ic->nb_streams; ++i)
            ic->streams[i]->discard = AVDISCARD_ALL;
        if (!displayDisabled)
            streamIndex[AVMEDIA_TYPE_VIDEO] = av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (!audioDisabled)
            streamIndex[AVMEDIA_TYPE_AUDIO] =
                av_find_best_stream(ic, AVMEDIA_TYPE_AUDIO, -1, streamIndex[AVMEDIA_TYPE_VIDEO], nullptr, 0);
        if (!displayDisabled && !subtitleDisabled)
            streamIndex[AVMEDIA_TYPE_SUBTITLE] = av_find_best_stream(
                ic, AVMEDIA_TYPE_SUBTITLE, -1,
                streamIndex[AVMEDIA_TYPE_AUDIO] >= 0 ? streamIndex[AVMEDIA_TYPE_AUDIO] : streamIndex[AVMEDIA_TYPE_VIDEO],
                nullptr, 0);
        // Cover art is no picture to play: the file plays as sound
        if (streamIndex[AVMEDIA_TYPE_VIDEO] >= 0 &&
            (ic->streams[streamIndex[AVMEDIA_TYPE_VIDEO]]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            streamIndex[AVMEDIA_TYPE_VIDEO] = -1;
        showMode = 0;

        audioOpenResult = streamIndex[AVMEDIA_TYPE_AUDIO] >= 0 ? openStream(streamIndex[AVMEDIA_TYPE_AUDIO]) : -1;
        videoOpenResult = streamIndex[AVMEDIA_TYPE_VIDEO] >= 0 ? openStream(streamIndex[AVMEDIA_TYPE_VIDEO]) : -1;
        if (streamIndex[AVMEDIA_TYPE_SUBTITLE] >= 0)
            openStream(streamIndex[AVMEDIA_TYPE_SUBTITLE]);
        if (videoIndex < 0 && audioIndex < 0) {
            av_log(nullptr, AV_LOG_FATAL, "Failed to open file '%s' or configure filtergraph\n", fileName.c_str());
            error = -1;
        }
    }
    if (!error) {
        if (infiniteBuffer < 0 && realtime)
            infiniteBuffer = 1;
        state = 2;
        while (!abortRequest) {
            if (paused != lastPaused) {
                lastPaused = paused;
                if (paused)
                    readPauseReturn = av_read_pause(ic);
                else
                    av_read_play(ic);
            }
            if (paused && (!std::strcmp(ic->iformat->name, "rtsp") || fileName.compare(0, 5, "mmsh:") == 0)) {
                SDL_Delay(10);
                continue;
            }
            if (seekRequest) {
                const int64_t target = seekPos;
                if (avformat_seek_file(ic, -1, INT64_MIN, target, INT64_MAX, seekFlags) < 0) {
                    av_log(nullptr, AV_LOG_ERROR, "%s: error while seeking\n", ic->url ? ic->url : "");
                } else {
                    if (audioIndex >= 0) {
                        audioQueue.flush();
                        audioQueue.putFlush();
                    }
                    if (subtitleIndex >= 0) {
                        subtitleQueue.flush();
                        subtitleQueue.putFlush();
                    }
                    if (videoIndex >= 0) {
                        videoQueue.flush();
                        videoQueue.putFlush();
                    }
                    if (seekFlags & AVSEEK_FLAG_BYTE)
                        externalClock.set(NAN, 0);
                    else
                        externalClock.set(static_cast<double>(target) / AV_TIME_BASE, 0);
                }
                seekRequest = false;
                eof = false;
                if (paused)
                    stepToNextFrame();
            }
            if (infiniteBuffer < 1 &&
                (audioQueue.size() + videoQueue.size() + subtitleQueue.size() > videoStateMaxQueueSize ||
                 (streamHasEnoughPackets(audioStream, audioIndex, &audioQueue) &&
                  streamHasEnoughPackets(videoStream, videoIndex, &videoQueue) &&
                  streamHasEnoughPackets(subtitleStream, subtitleIndex, &subtitleQueue)))) {
                SDL_LockMutex(m_waitLock);
                SDL_CondWaitTimeout(continueReadThread, m_waitLock, 10);
                SDL_UnlockMutex(m_waitLock);
                continue;
            }
            if (!paused &&
                (!audioStream || (audioDecoder.finished == audioQueue.serial() && soundFrames.remaining() == 0)) &&
                (!videoStream || (videoDecoder.finished == videoQueue.serial() && pictureFrames.remaining() == 0))) {
                if (loop != 1 && (!loop || --loop))
                    seekTo(0, 0, false);
            }
            const int result = av_read_frame(ic, packet);
            if (result < 0) {
                if ((result == AVERROR_EOF || avio_feof(ic->pb)) && !eof) {
                    if (videoIndex >= 0)
                        videoQueue.putNull(videoIndex);
                    if (audioIndex >= 0)
                        audioQueue.putNull(audioIndex);
                    if (subtitleIndex >= 0)
                        subtitleQueue.putNull(subtitleIndex);
                    eof = true;
                }
                if (ic->pb && ic->pb->error)
                    break;
                SDL_LockMutex(m_waitLock);
                SDL_CondWaitTimeout(continueReadThread, m_waitLock, 10);
                SDL_UnlockMutex(m_waitLock);
                continue;
            }
            eof = false;
            if (packet->stream_index == audioIndex)
                audioQueue.put(packet);
            else if (packet->stream_index == videoIndex)
                videoQueue.put(packet);
            else if (packet->stream_index == subtitleIndex)
                subtitleQueue.put(packet);
            else
                av_packet_unref(packet);
        }
    }
    if (error && !abortRequest)
        state = 3;
    if (!ic && input)
        avformat_close_input(&input);
    av_packet_free(&packet);
    return 0;
}

int VideoState::startDecoder(PlayerDecoder &decoder, PlayerPacketQueue &queue, int (*entry)(void *),
                             AVCodecContext *context, int index, int &streamIndex, AVStream *&stream,
                             bool fromStreamStart)
{
    streamIndex = index;
    stream = ic->streams[index];
    decoder.init(context, &queue, continueReadThread);
    if (fromStreamStart) {
        decoder.startPts = stream->start_time;
        decoder.startPtsTb = stream->time_base;
    }
    return decoder.start(entry, this);
}

int VideoState::openStream(int index)
{
    if (index < 0 || index >= static_cast<int>(ic->nb_streams))
        return -1;
    AVCodecContext *context = avcodec_alloc_context3(nullptr);
    if (!context)
        return AVERROR(ENOMEM);
    int result = avcodec_parameters_to_context(context, ic->streams[index]->codecpar);
    if (result < 0) {
        avcodec_free_context(&context);
        return result;
    }
    context->pkt_timebase = ic->streams[index]->time_base;
    // Pictures are decoded as the engine decodes them (libvpx for VP8/VP9 with alpha)
    const AVCodec *codec = context->codec_type == AVMEDIA_TYPE_VIDEO ? videoDecoderFor(ic->streams[index])
                                                                     : avcodec_find_decoder(context->codec_id);
    if (!codec) {
        av_log(nullptr, AV_LOG_WARNING, "No codec could be found with id %d\n", static_cast<int>(context->codec_id));
        avcodec_free_context(&context);
        return AVERROR(EINVAL);
    }
    context->codec_id = codec->id;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "threads", "auto", AV_DICT_DONT_OVERWRITE);
    result = avcodec_open2(context, codec, &options);
    if (result >= 0) {
        if (const AVDictionaryEntry *left = av_dict_get(options, "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
            av_log(nullptr, AV_LOG_ERROR, "Option %s not found.\n", left->key);
            result = AVERROR_OPTION_NOT_FOUND;
        }
    }
    av_dict_free(&options);
    if (result < 0) {
        avcodec_free_context(&context);
        return result;
    }
    eof = false;
    ic->streams[index]->discard = AVDISCARD_DEFAULT;
    switch (context->codec_type) {
    case AVMEDIA_TYPE_AUDIO: {
        AVChannelLayout layout{};
        av_channel_layout_copy(&layout, &context->ch_layout);
        const int bufferSize = openAudioDevice(&layout, context->sample_rate, &audioTarget);
        av_channel_layout_uninit(&layout);
        if (bufferSize < 0) {
            avcodec_free_context(&context);
            return bufferSize;
        }
        audioHwBufferSize = bufferSize;
        av_channel_layout_uninit(&audioSource.layout);
        audioSource = audioTarget;
        av_channel_layout_copy(&audioSource.layout, &audioTarget.layout);
        audioBufferSize = 0;
        audioBufferIndex = 0;
        // Inputs that cannot seek start their time stamps at the stream's start
        const bool fromStreamStart =
            (ic->iformat->flags & (AVFMT_NOBINSEARCH | AVFMT_NOGENSEARCH | AVFMT_NO_BYTE_SEEK)) && !ic->iformat->read_seek;
        if ((result = startDecoder(audioDecoder, audioQueue, &VideoState::audioThreadEntry, context, index,
                                   audioIndex, audioStream, fromStreamStart)) < 0)
            return result;
        SDL_PauseAudioDevice(audioDevice, 0);
        break;
    }
    case AVMEDIA_TYPE_VIDEO:
        if ((result = startDecoder(videoDecoder, videoQueue, &VideoState::videoThreadEntry, context, index,
                                   videoIndex, videoStream, false)) < 0)
            return result;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        if ((result = startDecoder(subtitleDecoder, subtitleQueue, &VideoState::subtitleThreadEntry, context, index,
                                   subtitleIndex, subtitleStream, false)) < 0)
            return result;
        break;
    default:
        avcodec_free_context(&context);
        break;
    }
    return 0;
}

void VideoState::closeStream(int index)
{
    if (!ic || index < 0 || index >= static_cast<int>(ic->nb_streams))
        return;
    switch (ic->streams[index]->codecpar->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        audioDecoder.abort(&soundFrames);
        if (audioDevice)
            SDL_CloseAudioDevice(audioDevice);
        audioDevice = 0;
        if (m_sdlAudio)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_sdlAudio = false;
        audioDecoder.destroy();
        swr_free(&swrContext);
        av_freep(&audioBuffer1);
        audioBuffer1Size = 0;
        audioBuffer = nullptr;
        break;
    case AVMEDIA_TYPE_VIDEO:
        videoDecoder.abort(&pictureFrames);
        videoDecoder.destroy();
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        subtitleDecoder.abort(&subtitleFrames);
        subtitleDecoder.destroy();
        break;
    default:
        break;
    }
    ic->streams[index]->discard = AVDISCARD_ALL;
    switch (ic->streams[index]->codecpar->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        audioStream = nullptr;
        audioIndex = -1;
        break;
    case AVMEDIA_TYPE_VIDEO:
        videoStream = nullptr;
        videoIndex = -1;
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        subtitleStream = nullptr;
        subtitleIndex = -1;
        break;
    default:
        break;
    }
}

int VideoState::openAudioDevice(const AVChannelLayout *wantedLayoutIn, int wantedRate, PlayerAudioFormat *out)
{
    static const int nextChannels[] = {0, 0, 1, 6, 2, 6, 4, 6};
    static const int nextRates[] = {0, 44100, 48000, 96000, 192000};
    int nextRateIndex = static_cast<int>(sizeof(nextRates) / sizeof(nextRates[0])) - 1;

    AVChannelLayout wantedLayout{};
    av_channel_layout_copy(&wantedLayout, wantedLayoutIn);
    int wantedChannels = wantedLayout.nb_channels;
    if (const char *env = SDL_getenv("SDL_AUDIO_CHANNELS")) {
        wantedChannels = std::atoi(env);
        av_channel_layout_uninit(&wantedLayout);
        av_channel_layout_default(&wantedLayout, wantedChannels);
    }
    if (wantedLayout.order != AV_CHANNEL_ORDER_NATIVE || wantedLayout.nb_channels != wantedChannels) {
        av_channel_layout_uninit(&wantedLayout);
        av_channel_layout_default(&wantedLayout, wantedChannels);
    }
    wantedChannels = wantedLayout.nb_channels;
    if (wantedRate <= 0 || wantedChannels <= 0) {
        av_log(nullptr, AV_LOG_ERROR, "Invalid sample rate or channel count!\n");
        av_channel_layout_uninit(&wantedLayout);
        return -1;
    }
    while (nextRateIndex && nextRates[nextRateIndex] >= wantedRate)
        --nextRateIndex;

    SDL_AudioSpec wanted{};
    SDL_AudioSpec obtained{};
    wanted.channels = static_cast<Uint8>(wantedChannels);
    wanted.freq = wantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.silence = 0;
    wanted.samples = static_cast<Uint16>(
        std::max(videoStateAudioMinBuffer, 2 << av_log2(static_cast<unsigned>(wanted.freq / videoStateCallbacksPerSecond))));
    wanted.callback = &VideoState::audioCallback;
    wanted.userdata = this;

    AudioOpener opener;
    {
        std::lock_guard<std::mutex> guard(videoStateOpenerLock);
        opener = videoStateOpener ? videoStateOpener : &videoStateDefaultOpener;
    }
    if (opener == &videoStateDefaultOpener && !m_sdlAudio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            av_log(nullptr, AV_LOG_ERROR, "Could not initialize SDL audio - %s\n", SDL_GetError());
            av_channel_layout_uninit(&wantedLayout);
            return -1;
        }
        m_sdlAudio = true;
    }
    while (!(audioDevice = opener(&wanted, &obtained))) {
        av_log(nullptr, AV_LOG_WARNING, "SDL_OpenAudio (%d channels, %d Hz): %s\n", wanted.channels, wanted.freq,
               SDL_GetError());
        wanted.channels = static_cast<Uint8>(nextChannels[std::min(7, static_cast<int>(wanted.channels))]);
        if (!wanted.channels) {
            wanted.freq = nextRates[nextRateIndex--];
            wanted.channels = static_cast<Uint8>(wantedChannels);
            if (!wanted.freq) {
                av_log(nullptr, AV_LOG_ERROR, "No more combinations to try, audio open failed\n");
                av_channel_layout_uninit(&wantedLayout);
                return -1;
            }
        }
        av_channel_layout_uninit(&wantedLayout);
        av_channel_layout_default(&wantedLayout, wanted.channels);
    }
    if (obtained.format != AUDIO_S16SYS) {
        av_log(nullptr, AV_LOG_ERROR, "SDL advised audio format %d is not supported!\n", obtained.format);
        av_channel_layout_uninit(&wantedLayout);
        return -1;
    }
    if (obtained.channels != wanted.channels) {
        av_channel_layout_uninit(&wantedLayout);
        av_channel_layout_default(&wantedLayout, obtained.channels);
        if (wantedLayout.order != AV_CHANNEL_ORDER_NATIVE) {
            av_log(nullptr, AV_LOG_ERROR, "SDL advised channel count %d is not supported!\n", obtained.channels);
            av_channel_layout_uninit(&wantedLayout);
            return -1;
        }
    }
    out->format = AV_SAMPLE_FMT_S16;
    out->rate = obtained.freq;
    av_channel_layout_uninit(&out->layout);
    av_channel_layout_copy(&out->layout, &wantedLayout);
    av_channel_layout_uninit(&wantedLayout);
    out->channels = out->layout.nb_channels;
    out->frameSize = av_samples_get_buffer_size(nullptr, out->channels, 1, out->format, 1);
    out->bytesPerSecond = av_samples_get_buffer_size(nullptr, out->channels, out->rate, out->format, 1);
    if (out->bytesPerSecond <= 0 || out->frameSize <= 0) {
        av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size failed\n");
        return -1;
    }
    return static_cast<int>(obtained.size);
}

void VideoState::mixSound(uint8_t *dst, const uint8_t *src, int len, int vol)
{
    if (vol == SDL_MIX_MAXVOLUME && src) {
        std::memcpy(dst, src, static_cast<size_t>(len));
        return;
    }
    std::memset(dst, 0, static_cast<size_t>(len));
    if (!src || vol <= 0)
        return;
    if (vol <= SDL_MIX_MAXVOLUME) {
        SDL_MixAudioFormat(dst, src, AUDIO_S16SYS, static_cast<Uint32>(len), vol);
        return;
    }
    // SDL's mixing wraps amplified samples round; above full scale they are clipped instead
    for (int i = 0; i + 1 < len; i += 2) {
        int16_t sample;
        std::memcpy(&sample, src + i, 2);
        const int scaled = sample * vol / SDL_MIX_MAXVOLUME;
        const int16_t clipped = static_cast<int16_t>(std::max(-32768, std::min(32767, scaled)));
        std::memcpy(dst + i, &clipped, 2);
    }
}

int VideoState::audioThreadBody()
{
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return AVERROR(ENOMEM);
    for (;;) {
        const int got = audioDecoder.decodeFrame(frame, nullptr);
        if (got < 0)
            break;
        if (got) {
            const AVRational tb{1, frame->sample_rate};
            PlayerFrame *slot = soundFrames.peekWritable();
            if (!slot)
                break;
            slot->pts = frame->pts == AV_NOPTS_VALUE ? NAN : static_cast<double>(frame->pts) * av_q2d(tb);
            slot->pos = frame->pkt_pos;
            slot->serial = audioDecoder.packetSerial;
            slot->duration = av_q2d(AVRational{frame->nb_samples, frame->sample_rate});
            av_frame_move_ref(slot->frame, frame);
            soundFrames.push();
        }
    }
    av_frame_free(&frame);
    return 0;
}

int VideoState::videoThreadBody()
{
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return AVERROR(ENOMEM);
    const AVRational tb = videoStream->time_base;
    const AVRational frameRate = av_guess_frame_rate(ic, videoStream, nullptr);
    // Pictures are shown the way the stream's display matrix turns them
    const FrameOrientation orientation = streamOrientation(videoStream);
    for (;;) {
        int got = videoDecoder.decodeFrame(frame, nullptr);
        if (got < 0)
            break;
        if (!got)
            continue;
        frame->sample_aspect_ratio = av_guess_sample_aspect_ratio(ic, videoStream, frame);
        if (orientation != ORIENT_NONE) {
            if (AVFrame *turned = orientedFrame(frame, orientation)) {
                av_frame_unref(frame);
                av_frame_move_ref(frame, turned);
                av_frame_free(&turned);
                if (orientationSwapsSize(orientation) && frame->sample_aspect_ratio.num)
                    frame->sample_aspect_ratio = av_inv_q(frame->sample_aspect_ratio);
            }
        }
        // Late pictures are dropped before they are queued
        if (frame->pts != AV_NOPTS_VALUE) {
            const double diff = av_q2d(tb) * static_cast<double>(frame->pts) - masterClock();
            if (!std::isnan(diff) && std::fabs(diff) < videoStateNoSyncThreshold && diff < 0 &&
                videoDecoder.packetSerial == videoClock.serial && videoQueue.count()) {
                av_frame_unref(frame);
                continue;
            }
        }
        PlayerFrame *slot = pictureFrames.peekWritable();
        if (!slot)
            break;
        slot->sar = frame->sample_aspect_ratio;
        slot->uploaded = false;
        slot->width = frame->width;
        slot->height = frame->height;
        slot->format = frame->format;
        slot->pts = frame->pts == AV_NOPTS_VALUE ? NAN : static_cast<double>(frame->pts) * av_q2d(tb);
        slot->duration = frameRate.num && frameRate.den ? av_q2d(AVRational{frameRate.den, frameRate.num}) : 0;
        slot->pos = frame->pkt_pos;
        slot->serial = videoDecoder.packetSerial;
        av_frame_move_ref(slot->frame, frame);
        pictureFrames.push();
    }
    av_frame_free(&frame);
    return 0;
}

int VideoState::subtitleThreadBody()
{
    for (;;) {
        PlayerFrame *slot = subtitleFrames.peekWritable();
        if (!slot)
            return 0;
        const int got = subtitleDecoder.decodeFrame(nullptr, &slot->sub);
        if (got < 0)
            break;
        if (got && slot->sub.format == 0) {
            slot->pts = slot->sub.pts != AV_NOPTS_VALUE ? static_cast<double>(slot->sub.pts) / AV_TIME_BASE : 0;
            slot->serial = subtitleDecoder.packetSerial;
            slot->width = subtitleDecoder.context->width;
            slot->height = subtitleDecoder.context->height;
            slot->uploaded = false;
            subtitleFrames.push();
        } else if (got) {
            avsubtitle_free(&slot->sub);
        }
    }
    return 0;
}

double VideoState::masterClock() const
{
    return audioStream ? audioClock.get() : externalClock.get();
}

void VideoState::togglePause()
{
    if (paused) {
        frameTimer += PlayerClock::now() - videoClock.lastUpdated;
        if (readPauseReturn != AVERROR(ENOSYS))
            videoClock.paused = false;
        videoClock.set(videoClock.get(), videoClock.serial);
    }
    externalClock.set(externalClock.get(), externalClock.serial);
    const bool next = !paused;
    paused = next;
    audioClock.paused = next;
    videoClock.paused = next;
    externalClock.paused = next;
}

void VideoState::setPause(bool pause)
{
    if (paused) {
        frameTimer += PlayerClock::now() - videoClock.lastUpdated;
        if (readPauseReturn != AVERROR(ENOSYS))
            videoClock.paused = false;
        videoClock.set(videoClock.get(), videoClock.serial);
    }
    externalClock.set(externalClock.get(), externalClock.serial);
    paused = pause;
    audioClock.paused = pause;
    videoClock.paused = pause;
    externalClock.paused = pause;
    step = false;
}

void VideoState::stepToNextFrame()
{
    if (paused)
        togglePause();
    step = true;
}

void VideoState::seekTo(int64_t pos, int64_t rel, bool byBytes)
{
    if (seekRequest)
        return;
    seekPos = pos;
    seekRel = rel;
    seekFlags &= ~AVSEEK_FLAG_BYTE;
    if (byBytes)
        seekFlags |= AVSEEK_FLAG_BYTE;
    seekRequest = true;
    if (continueReadThread)
        SDL_CondSignal(continueReadThread);
}

void VideoState::seek(int64_t ms)
{
    if (!ic)
        return;
    int64_t target;
    const bool byBytes = seekByBytes > 0 || ic->duration <= 0;
    if (byBytes) {
        const int64_t durationMs = ic->duration / 1000;
        const int64_t size = ic->pb ? avio_size(ic->pb) : -1;
        // Without a duration there is no proportion to seek to
        if (durationMs <= 0 || size <= 0)
            return;
        target = static_cast<int64_t>(static_cast<double>(ms) / static_cast<double>(durationMs) * static_cast<double>(size));
    } else {
        target = ms * 1000;
        if (ic->start_time != AV_NOPTS_VALUE)
            target += ic->start_time;
    }
    seekTo(target, 0, seekByBytes > 0);
}

void VideoState::audioCallback(void *opaque, uint8_t *stream, int len)
{
    auto *is = static_cast<VideoState *>(opaque);
    const bool silence = is->paused || is->step;
    is->audioCallbackTime = av_gettime_relative();
    while (len > 0) {
        if (*is->audioQueue.serialAddress() != is->audioClockSerial)
            is->audioBufferIndex = static_cast<int>(is->audioBufferSize);
        if (is->audioBufferIndex >= static_cast<int>(is->audioBufferSize)) {
            const int size = is->decodeSoundFrame();
            if (size < 0) {
                is->audioBuffer = nullptr;
                is->audioBufferSize = static_cast<unsigned>(videoStateAudioMinBuffer / is->audioTarget.frameSize *
                                                            is->audioTarget.frameSize);
            } else {
                is->audioBufferSize = static_cast<unsigned>(size);
            }
            is->audioBufferIndex = 0;
        }
        if (silence) {
            std::memset(stream, 0, static_cast<size_t>(len));
            break;
        }
        int chunk = static_cast<int>(is->audioBufferSize) - is->audioBufferIndex;
        if (chunk > len)
            chunk = len;
        mixSound(stream, is->audioBuffer ? is->audioBuffer + is->audioBufferIndex : nullptr, chunk, is->volume);
        len -= chunk;
        stream += chunk;
        is->audioBufferIndex += chunk;
    }
    is->audioWriteBufferSize = static_cast<int>(is->audioBufferSize) - is->audioBufferIndex;
    if (!std::isnan(is->audioClockValue)) {
        is->audioClock.setAt(is->audioClockValue - static_cast<double>(2 * is->audioHwBufferSize + is->audioWriteBufferSize) /
                                                       is->audioTarget.bytesPerSecond,
                             is->audioClockSerial, static_cast<double>(is->audioCallbackTime) / 1000000.0);
        is->externalClock.syncTo(is->audioClock);
    }
}

int VideoState::decodeSoundFrame()
{
    PlayerFrame *frame;
    do {
        while (soundFrames.remaining() == 0) {
            if (av_gettime_relative() - audioCallbackTime >
                1000000LL * audioHwBufferSize / audioTarget.bytesPerSecond / 2)
                return -1;
            av_usleep(1000);
        }
        if (!(frame = soundFrames.peekReadable()))
            return -1;
        soundFrames.next();
    } while (frame->serial != audioQueue.serial());

    AVFrame *data = frame->frame;
    const int dataSize = av_samples_get_buffer_size(nullptr, data->ch_layout.nb_channels, data->nb_samples,
                                                    static_cast<AVSampleFormat>(data->format), 1);
    AVChannelLayout frameLayout{};
    if (data->ch_layout.order == AV_CHANNEL_ORDER_NATIVE || data->ch_layout.order == AV_CHANNEL_ORDER_CUSTOM)
        av_channel_layout_copy(&frameLayout, &data->ch_layout);
    else
        av_channel_layout_default(&frameLayout, data->ch_layout.nb_channels);

    if (data->format != audioSource.format || av_channel_layout_compare(&frameLayout, &audioSource.layout) ||
        data->sample_rate != audioSource.rate) {
        swr_free(&swrContext);
        const int made = swr_alloc_set_opts2(&swrContext, &audioTarget.layout, audioTarget.format, audioTarget.rate,
                                             &frameLayout, static_cast<AVSampleFormat>(data->format),
                                             data->sample_rate, 0, nullptr);
        if (made < 0 || !swrContext || swr_init(swrContext) < 0) {
            char sourceFormat[64] = "", targetFormat[64] = "";
            av_log(nullptr, AV_LOG_ERROR,
                   "Cannot create sample rate converter for conversion of %d Hz %s %d channels to %d Hz %s %d "
                   "channels!\n",
                   data->sample_rate,
                   av_get_sample_fmt_name(static_cast<AVSampleFormat>(data->format)) ?: sourceFormat,
                   data->ch_layout.nb_channels, audioTarget.rate,
                   av_get_sample_fmt_name(audioTarget.format) ?: targetFormat, audioTarget.channels);
            swr_free(&swrContext);
            av_channel_layout_uninit(&frameLayout);
            return -1;
        }
        av_channel_layout_uninit(&audioSource.layout);
        av_channel_layout_copy(&audioSource.layout, &frameLayout);
        audioSource.channels = frameLayout.nb_channels;
        audioSource.rate = data->sample_rate;
        audioSource.format = static_cast<AVSampleFormat>(data->format);
    }
    av_channel_layout_uninit(&frameLayout);

    int resampledSize;
    if (swrContext) {
        const uint8_t **in = const_cast<const uint8_t **>(data->extended_data);
        const int outCount = static_cast<int>(static_cast<int64_t>(data->nb_samples) * audioTarget.rate /
                                              data->sample_rate) + 256;
        const int outSize = av_samples_get_buffer_size(nullptr, audioTarget.channels, outCount, audioTarget.format, 0);
        if (outSize < 0) {
            av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size() failed\n");
            return -1;
        }
        av_fast_malloc(&audioBuffer1, &audioBuffer1Size, static_cast<size_t>(outSize));
        if (!audioBuffer1)
            return AVERROR(ENOMEM);
        uint8_t **out = &audioBuffer1;
        const int converted = swr_convert(swrContext, out, outCount, in, data->nb_samples);
        if (converted < 0) {
            av_log(nullptr, AV_LOG_ERROR, "swr_convert() failed\n");
            return -1;
        }
        if (converted == outCount) {
            av_log(nullptr, AV_LOG_WARNING, "audio buffer is probably too small\n");
            if (swr_init(swrContext) < 0)
                swr_free(&swrContext);
        }
        audioBuffer = audioBuffer1;
        resampledSize = converted * audioTarget.channels * av_get_bytes_per_sample(audioTarget.format);
    } else {
        audioBuffer = data->data[0];
        resampledSize = dataSize;
    }
    audioClockValue = std::isnan(frame->pts) ? NAN : frame->pts + static_cast<double>(data->nb_samples) / data->sample_rate;
    audioClockSerial = frame->serial;
    if (step && !videoStream)
        setPause(true);
    return resampledSize;
}

void VideoState::checkExternalClockSpeed()
{
    if ((videoIndex >= 0 && videoQueue.count() <= videoStateExternalMinFrames) ||
        (audioIndex >= 0 && audioQueue.count() <= videoStateExternalMinFrames)) {
        externalClock.setSpeed(std::max(videoStateExternalSpeedMin, externalClock.speed - videoStateExternalSpeedStep));
    } else if ((videoIndex < 0 || videoQueue.count() > videoStateExternalMaxFrames) &&
               (audioIndex < 0 || audioQueue.count() > videoStateExternalMaxFrames)) {
        externalClock.setSpeed(std::min(videoStateExternalSpeedMax, externalClock.speed + videoStateExternalSpeedStep));
    } else {
        const double speed = externalClock.speed;
        if (speed != 1.0)
            externalClock.setSpeed(speed + videoStateExternalSpeedStep * (1.0 - speed) / std::fabs(1.0 - speed));
    }
}

double VideoState::pictureDuration(const PlayerFrame *frame, const PlayerFrame *next) const
{
    if (frame->serial == next->serial) {
        const double duration = next->pts - frame->pts;
        if (std::isnan(duration) || duration <= 0 || duration > maxFrameDuration)
            return frame->duration;
        return duration;
    }
    return 0.0;
}

double VideoState::computeTargetDelay(double delay) const
{
    // The audio or external clock is always the master
    const double diff = videoClock.get() - masterClock();
    const double threshold = std::max(videoStateSyncThresholdMin, std::min(videoStateSyncThresholdMax, delay));
    if (!std::isnan(diff) && std::fabs(diff) < maxFrameDuration) {
        if (diff <= -threshold)
            delay = std::max(0.0, delay + diff);
        else if (diff >= threshold && delay > videoStateFrameDupThreshold)
            delay = delay + diff;
        else if (diff >= threshold)
            delay = 2 * delay;
    }
    av_log(nullptr, AV_LOG_TRACE, "video: delay=%0.3f A-V=%f\n", delay, -diff);
    return delay;
}

void VideoState::updateVideoPts(double pts, int serial)
{
    videoClock.set(pts, serial);
    externalClock.syncTo(videoClock);
}

void VideoState::refreshPicture(double *remaining)
{
    if (!paused && !audioStream && realtime)
        checkExternalClockSpeed();
    if (videoStream) {
    retry:
        if (pictureFrames.remaining() != 0) {
            PlayerFrame *last = pictureFrames.peekLast();
            PlayerFrame *frame = pictureFrames.peek();
            if (frame->serial != videoQueue.serial()) {
                pictureFrames.next();
                goto retry;
            }
            if (last->serial != frame->serial)
                frameTimer = PlayerClock::now();
            if (paused)
                goto display;
            {
                const double lastDuration = pictureDuration(last, frame);
                const double delay = computeTargetDelay(lastDuration);
                const double time = PlayerClock::now();
                if (time < frameTimer + delay) {
                    *remaining = std::min(frameTimer + delay - time, *remaining);
                    goto display;
                }
                frameTimer += delay;
                if (delay > 0 && time - frameTimer > videoStateSyncThresholdMax)
                    frameTimer = time;
                SDL_LockMutex(pictureFrames.mutex());
                if (!std::isnan(frame->pts))
                    updateVideoPts(frame->pts, frame->serial);
                SDL_UnlockMutex(pictureFrames.mutex());
                if (pictureFrames.remaining() > 1) {
                    PlayerFrame *next = pictureFrames.peekNext();
                    const double duration = pictureDuration(frame, next);
                    if (!step && time > frameTimer + duration) {
                        pictureFrames.next();
                        goto retry;
                    }
                }
                if (subtitleStream) {
                    while (subtitleFrames.remaining() > 0) {
                        PlayerFrame *sub = subtitleFrames.peek();
                        PlayerFrame *nextSub = subtitleFrames.remaining() > 1 ? subtitleFrames.peekNext() : nullptr;
                        if (sub->serial != subtitleQueue.serial() ||
                            (videoClock.pts > (sub->pts + static_cast<float>(sub->sub.end_display_time) / 1000)) ||
                            (nextSub && videoClock.pts > (nextSub->pts + static_cast<float>(nextSub->sub.start_display_time) / 1000))) {
                            if (sub->uploaded && subtitleTexture) {
                                std::lock_guard<std::mutex> guard(videoStateSdlVideoLock);
                                for (unsigned i = 0; i < sub->sub.num_rects; ++i) {
                                    AVSubtitleRect *rect = sub->sub.rects[i];
                                    uint8_t *pixels;
                                    int pitch;
                                    SDL_Rect area{rect->x, rect->y, rect->w, rect->h};
                                    if (!SDL_LockTexture(subtitleTexture, &area, reinterpret_cast<void **>(&pixels), &pitch)) {
                                        for (int j = 0; j < rect->h; ++j, pixels += pitch)
                                            std::memset(pixels, 0, static_cast<size_t>(rect->w) << 2);
                                        SDL_UnlockTexture(subtitleTexture);
                                    }
                                }
                            }
                            subtitleFrames.next();
                        } else {
                            break;
                        }
                    }
                }
                pictureFrames.next();
                forceRefresh = true;
                if (step && !paused)
                    togglePause();
            }
        }
    display:
        if (!displayDisabled && forceRefresh && showMode == 0 && pictureFrames.shown())
            displayPicture();
    }
}

bool VideoState::createRenderer()
{
    // Called with the SDL video lock held
    if (!m_sdlVideo) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            av_log(nullptr, AV_LOG_FATAL, "Failed to create window or renderer: %s", SDL_GetError());
            return false;
        }
        m_sdlVideo = true;
    }
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    window = SDL_CreateWindowFrom(reinterpret_cast<const void *>(hostWindow));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (window) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) {
            av_log(nullptr, AV_LOG_WARNING, "Failed to initialize a hardware accelerated renderer: %s\n", SDL_GetError());
            renderer = SDL_CreateRenderer(window, -1, 0);
        }
        SDL_RendererInfo info{};
        if (renderer && !SDL_GetRendererInfo(renderer, &info)) {
            rendererName = info.name ? info.name : "";
            av_log(nullptr, AV_LOG_VERBOSE, "Initialized %s renderer.\n", info.name);
        }
        if (renderer && info.num_texture_formats == 0) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!window || !renderer) {
        av_log(nullptr, AV_LOG_FATAL, "Failed to create window or renderer: %s", SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

bool VideoState::reallocTexture(SDL_Texture **texture, uint32_t format, int w, int h, int blend, bool clear)
{
    uint32_t currentFormat;
    int access, currentW, currentH;
    if (!*texture || SDL_QueryTexture(*texture, &currentFormat, &access, &currentW, &currentH) < 0 ||
        w != currentW || h != currentH || format != currentFormat) {
        if (*texture)
            SDL_DestroyTexture(*texture);
        if (!(*texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h)))
            return false;
        if (SDL_SetTextureBlendMode(*texture, static_cast<SDL_BlendMode>(blend)) < 0)
            return false;
        if (clear) {
            void *pixels;
            int pitch;
            if (SDL_LockTexture(*texture, nullptr, &pixels, &pitch) < 0)
                return false;
            std::memset(pixels, 0, static_cast<size_t>(pitch) * h);
            SDL_UnlockTexture(*texture);
        }
        av_log(nullptr, AV_LOG_VERBOSE, "Created %dx%d texture with %s.\n", w, h, SDL_GetPixelFormatName(format));
    }
    return true;
}

bool VideoState::uploadTexture(SDL_Texture **texture, AVFrame *frame)
{
    uint32_t sdlFormat = SDL_PIXELFORMAT_UNKNOWN;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    for (const VideoStateTextureFormat &entry : videoStateTextureFormats)
        if (frame->format == entry.format) {
            sdlFormat = entry.texture;
            break;
        }
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    const bool yuv = descriptor && !(descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) &&
                     descriptor->nb_components >= 3;
    if (sdlFormat == SDL_PIXELFORMAT_RGBA32 || sdlFormat == SDL_PIXELFORMAT_ARGB8888 ||
        sdlFormat == SDL_PIXELFORMAT_BGRA32 || sdlFormat == SDL_PIXELFORMAT_ABGR8888 ||
        (sdlFormat == SDL_PIXELFORMAT_UNKNOWN && descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA)))
        blend = SDL_BLENDMODE_BLEND;
    if (!reallocTexture(texture, sdlFormat == SDL_PIXELFORMAT_UNKNOWN ? static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888) : sdlFormat,
                        frame->width, frame->height, blend, false))
        return false;
    if (sdlFormat == SDL_PIXELFORMAT_UNKNOWN) {
        imageConvert = sws_getCachedContext(imageConvert, frame->width, frame->height,
                                            static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                            AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!imageConvert) {
            av_log(nullptr, AV_LOG_FATAL, "Cannot initialize the conversion context\n");
            return false;
        }
        // YUV pictures (none has an SDL texture format here: SDL's own conversion knows BT.601
        // and BT.709 only and does not keep to the mode asked for on every renderer) take the
        // frame's matrix and range, as the engine's CPU path converts them
        if (yuv)
            yuvColourSetScaler(imageConvert, yuvColourOf(frame));
        return scaleToTexture(imageConvert, frame->data, frame->linesize, frame->width, frame->height, *texture, nullptr);
    }
    if (frame->linesize[0] < 0)
        return SDL_UpdateTexture(*texture, nullptr, frame->data[0] + frame->linesize[0] * (frame->height - 1),
                                 -frame->linesize[0]) == 0;
    return SDL_UpdateTexture(*texture, nullptr, frame->data[0], frame->linesize[0]) == 0;
}

// The scaler's vector code writes past the end of a row of BGRA (32 bytes for 120 pixels of
// 4:2:0), and a texture's rows are packed tightly, its last one at the end of its allocation: the
// picture is converted into rows with room to spare and copied into the texture from there.
bool VideoState::scaleToTexture(SwsContext *convert, const uint8_t *const *data, const int *linesize, int w, int h,
                                SDL_Texture *texture, const SDL_Rect *area)
{
    if (w <= 0 || h <= 0)
        return false;
    const int stride = FFALIGN(w * 4, 64) + 64;
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(h) + 64;
    if (scaledPixels.size() < size)
        scaledPixels.resize(size);
    uint8_t *pixels[4] = {scaledPixels.data(), nullptr, nullptr, nullptr};
    int pitch[4] = {stride, 0, 0, 0};
    if (sws_scale(convert, data, linesize, 0, h, pixels, pitch) <= 0)
        return false;
    return SDL_UpdateTexture(texture, area, scaledPixels.data(), stride) == 0;
}

void VideoState::displayPicture()
{
    std::lock_guard<std::mutex> guard(videoStateSdlVideoLock);
    if (!window) {
        // Without a window the pictures are still taken in time, only not drawn
        if (videoOpenResult == -1)
            return;
        if (!createRenderer()) {
            videoOpenResult = -1;
            return;
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (videoStream) {
        PlayerFrame *picture = pictureFrames.peekLast();
        PlayerFrame *sub = nullptr;
        if (subtitleStream && subtitleFrames.remaining() > 0) {
            sub = subtitleFrames.peek();
            if (picture->pts >= sub->pts + static_cast<float>(sub->sub.start_display_time) / 1000) {
                if (!sub->uploaded) {
                    if (!sub->width || !sub->height) {
                        sub->width = picture->width;
                        sub->height = picture->height;
                    }
                    if (!reallocTexture(&subtitleTexture, SDL_PIXELFORMAT_ARGB8888, sub->width, sub->height,
                                        SDL_BLENDMODE_BLEND, true))
                        return;
                    for (unsigned i = 0; i < sub->sub.num_rects; ++i) {
                        AVSubtitleRect *rect = sub->sub.rects[i];
                        rect->x = av_clip(rect->x, 0, sub->width);
                        rect->y = av_clip(rect->y, 0, sub->height);
                        rect->w = av_clip(rect->w, 0, sub->width - rect->x);
                        rect->h = av_clip(rect->h, 0, sub->height - rect->y);
                        subtitleConvert = sws_getCachedContext(subtitleConvert, rect->w, rect->h, AV_PIX_FMT_PAL8,
                                                               rect->w, rect->h, AV_PIX_FMT_BGRA, 0, nullptr, nullptr,
                                                               nullptr);
                        if (!subtitleConvert) {
                            av_log(nullptr, AV_LOG_FATAL, "Cannot initialize the conversion context\n");
                            return;
                        }
                        const SDL_Rect area{rect->x, rect->y, rect->w, rect->h};
                        scaleToTexture(subtitleConvert, rect->data, rect->linesize, rect->w, rect->h, subtitleTexture,
                                       &area);
                    }
                    sub->uploaded = true;
                }
            } else {
                sub = nullptr;
            }
        }
        SDL_Rect rect;
        videoStateDisplayRect(&rect, xLeft, yTop, width, height, picture->width, picture->height, picture->sar);
        if (!picture->uploaded) {
            if (!uploadTexture(&pictureTexture, picture->frame))
                return;
            picture->uploaded = true;
            picture->flipVertical = picture->frame->linesize[0] < 0;
            ++picturesShown;
        }
        SDL_RenderCopyEx(renderer, pictureTexture, nullptr, &rect, 0, nullptr,
                         picture->flipVertical ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        if (sub)
            SDL_RenderCopy(renderer, subtitleTexture, nullptr, &rect);
    }
    SDL_RenderPresent(renderer);
}
