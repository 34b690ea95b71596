#include "creader.h"
#include "engine/core/clocalmedia.h"

#include "caudiodecoder.h"
#include "ccapturedeviceinput.h"
#include "ccaptureurl.h"
#include "engine/core/cenginelog.h"
#include "cfileinfo.h"
#include "cinputformatregistry.h"
#include "cmediainfo.h"
#include "cmediasample.h"
#include "cqueue.h"
#include "engine/core/ctextconv.h"
#include "cvideodecoder.h"
#include "framegeometry.h"

#include <SDL2/SDL_mutex.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

namespace {
int64_t readerNowSeconds()
{
    // Whole seconds of a monotonic clock, never 0 (0 means no timer)
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count() +
           1;
}

void readerSetOption(AVDictionary **options, std::string *record, const char *key, const std::string &value,
                     int flags = 0)
{
    if (av_dict_set(options, key, value.c_str(), flags) < 0)
        return;
    if (const AVDictionaryEntry *entry = av_dict_get(*options, key, nullptr, 0)) {
        if (!record->empty())
            *record += '&';
        *record += std::string(key) + "=" + entry->value;
    }
}

bool readerStartsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool readerIsFolder(const std::string &path)
{
    struct stat attributes{};
    return !path.empty() && ::stat(path.c_str(), &attributes) == 0 && S_ISDIR(attributes.st_mode);
}
// FFmpeg's words for an error code
std::string readerErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof(text));
    return text;
}
} // namespace

CReader::CReader()
{
    reset();
}

CReader::~CReader()
{
    Close();
}

void CReader::reset()
{
    m_abort = false;
    m_timerStart = 0;
    m_fileName.clear();
    m_continue = nullptr;
    m_continueLock = nullptr;
    m_input = nullptr;
    m_videoIndex = -1;
    m_videoStream = nullptr;
    m_audioIndex = -1;
    m_audioStream = nullptr;
    m_videoDecoder = nullptr;
    m_audioDecoder = nullptr;
    m_videoQueue = nullptr;
    m_audioQueue = nullptr;
    m_seekByBytes = -1;
    m_seekRequest = false;
    m_seekTarget = 0;
    m_seekFlags = 0;
    m_inputBytes = -1;
    m_endOfInput = false;
    m_loopCount = 1;
    m_passEndUs = 0;
    m_rangeInUs = 0;
    m_rangeOutUs = 0;
    clearRangeEnds();
    m_byteBudget = 0xA00000;
    m_timeout = 5;
    m_audioSwitchRequest = false;
    m_requestedAudioIndex = -1;
}

int64_t CReader::budgetForBitRate(int64_t bitRate)
{
    // Whatever rate a file declares: compared before multiplying, so nothing overflows
    if (bitRate <= 0)
        return kMinByteBudget;
    const int64_t bytesPerSecond = bitRate / 8;
    if (bytesPerSecond > kMaxByteBudget / 10)
        return kMaxByteBudget;
    const int64_t budget = bytesPerSecond * 10;
    return budget < kMinByteBudget ? kMinByteBudget : budget;
}

void CReader::startTimer()
{
    m_timerStart = readerNowSeconds();
}

int CReader::readerInterrupt(void *opaque)
{
    auto *reader = static_cast<CReader *>(opaque);
    if (reader->m_abort)
        return 1;
    const int64_t started = reader->m_timerStart;
    return started != 0 && readerNowSeconds() - started >= reader->m_timeout ? 1 : 0;
}

void CReader::SetVideoDecoder(CVideoDecoder *decoder)
{
    if (!decoder && m_videoDecoder) {
        m_videoDecoder->Close();
        m_videoIndex = -1;
        m_videoStream = nullptr;
    }
    m_videoDecoder = decoder;
}

void CReader::SetAudioDecoder(CAudioDecoder *decoder)
{
    if (!decoder && m_audioDecoder) {
        m_audioDecoder->Close();
        m_audioIndex = -1;
        m_audioStream = nullptr;
    }
    m_audioDecoder = decoder;
}

void CReader::SetQueues(CQueue *video, CQueue *audio)
{
    m_videoQueue = video;
    m_audioQueue = audio;
}

bool CReader::Open(const char16_t *url)
{
    m_openOptions.clear();
    m_fileName = url ? CTextConv::toUtf8(url) : std::string();
    if (m_fileName.size() > 1023)
        m_fileName.resize(1023);
    const size_t colon = m_fileName.find(':');
    const std::string prefix = colon == std::string::npos ? std::string() : m_fileName.substr(0, colon);

    std::string target = m_fileName;
    const AVInputFormat *forced = nullptr;
    AVDictionary *options = nullptr;
    if (prefix == "NDI") {
        CCaptureUrl::NdiUrl ndi;
        if (!CCaptureUrl::parseNdiUrl(url, &ndi))
            return false;
        if (ndi.hasAddress) {
            readerSetOption(&options, &m_openOptions, "ndi_name", ndi.name);
            readerSetOption(&options, &m_openOptions, "ndi_ip_address", ndi.address);
        }
        readerSetOption(&options, &m_openOptions, "wait_sources", "3");
        target = ndi.target;
        forced = CInputFormatRegistry::find("libndi_newtek");
        m_timeout = 10;
        startTimer();
        if (!forced) {
            CEngineLog::logToHost("Reader::Open no NDI input device (%s)", m_fileName.c_str());
            av_dict_free(&options);
            return false;
        }
    } else if (prefix == "DECKLINK") {
        CCaptureUrl::DeckLinkUrl decklink;
        if (CCaptureUrl::parseDeckLinkUrl(m_fileName, &decklink) != 0)
            return false;
        const std::pair<const char *, const std::string *> values[] = {{"format_code", &decklink.formatCode},
                                                                       {"video_input", &decklink.videoInput},
                                                                       {"raw_format", &decklink.rawFormat},
                                                                       {"audio_input", &decklink.audioInput}};
        for (const auto &value : values)
            if (!value.second->empty())
                readerSetOption(&options, &m_openOptions, value.first, *value.second);
        target = decklink.deviceName;
        forced = CInputFormatRegistry::find("decklink");
        if (!forced)
            forced = av_find_input_format("decklink");
        if (!forced) {
            CEngineLog::logToHost("Reader::Open no DeckLink input device (%s)", m_fileName.c_str());
            av_dict_free(&options);
            return false;
        }
    } else if (prefix == "DEVICE") {
        forced = CCaptureDeviceInput::inputFormat();
        CCaptureUrl::DeviceUrl device;
        if (CCaptureUrl::parseDeviceUrl(m_fileName, &device) != 0)
            return false;
        const std::pair<const char *, const std::string *> values[] = {{"video_size", &device.videoSize},
                                                                       {"pixel_format", &device.pixelFormat},
                                                                       {"framerate", &device.frameRate}};
        for (const auto &value : values)
            if (!value.second->empty())
                readerSetOption(&options, &m_openOptions, value.first, *value.second);
        target = device.deviceString;
        m_timeout = 1;
        startTimer();
    } else if (prefix == "IMG_SEQ" || readerIsFolder(m_fileName)) {
        // Picture sequences have their own input format, handed over whole; a folder is one
        forced = CInputFormatRegistry::find("IMG_SEQ");
        if (prefix != "IMG_SEQ")
            target = "IMG_SEQ:" + m_fileName;
        if (!forced) {
            CEngineLog::logToHost("Reader::Open no picture sequence input (%s)", m_fileName.c_str());
            return false;
        }
    }

    if (target.size() > 1023)
        target.resize(1023);
    m_continueLock = SDL_CreateMutex();
    m_continue = SDL_CreateCond();
    m_input = avformat_alloc_context();
    if (!m_input || !m_continue || !m_continueLock) {
        av_dict_free(&options);
        Close();
        return false;
    }
    m_input->interrupt_callback.callback = &CReader::readerInterrupt;
    m_input->interrupt_callback.opaque = this;

    if (readerStartsWith(target, "rtsp:")) {
        // The socket time-out of the RTSP input, in microseconds
        readerSetOption(&options, &m_openOptions, "timeout", "3000000");
        m_timeout = 10;
        startTimer();
    } else if (readerStartsWith(target, "rtmp:") || readerStartsWith(target, "rtmps:") ||
               readerStartsWith(target, "rtp:") || readerStartsWith(target, "tcp:") ||
               readerStartsWith(target, "udp:")) {
        readerSetOption(&options, &m_openOptions, "rw_timeout", "10000000");
        m_timeout = 10;
        startTimer();
    } else if (readerStartsWith(target, "http:") || readerStartsWith(target, "https:")) {
        readerSetOption(&options, &m_openOptions, "timeout", "10000000");
        readerSetOption(&options, &m_openOptions, "rw_timeout", "10000000");
        readerSetOption(&options, &m_openOptions, "fpsprobesize", "0");
        m_timeout = 10;
        startTimer();
    } else if (prefix == "DEVICE") {
        m_input->flags |= AVFMT_FLAG_NONBLOCK;
        readerSetOption(&options, &m_openOptions, "rw_timeout", "10000000");
    } else if (prefix == "DECKLINK") {
        m_timeout = 10;
        startTimer();
    } else if (prefix == "NDI") {
    } else {
        if (clocalmedia::isSpecialFile(target)) {
            CEngineLog::logToHost("CReader::Open: not a file, refused: %s", target.c_str());
            av_dict_free(&options);
            Close();
            return false;
        }
        readerSetOption(&options, &m_openOptions, "rw_timeout", "3000000");
        m_timeout = 5;
    }
    readerSetOption(&options, &m_openOptions, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
    // Edit lists are followed: they drop a sound encoder's leading delay and the pictures'
    // reordering delay, which otherwise put sound and pictures tens of milliseconds apart

    m_openTimeout = m_timeout;
    int result = avformat_open_input(&m_input, target.c_str(), forced, &options);
    av_dict_free(&options);
    if (result < 0) {
        // avformat_open_input frees the context on failure
        m_input = nullptr;
        CEngineLog::logToHost("Reader::Open cannot open %s: %s", m_fileName.c_str(), readerErrorText(result).c_str());
        stopTimer();
        Close();
        return false;
    }
    if (!forced && target.size() > 1 && target[1] == ':' && !(m_input->iformat->flags & 0x40))
        m_input->probesize *= 2;

    av_format_inject_global_side_data(m_input);
    result = avformat_find_stream_info(m_input, nullptr);
    stopTimer();
    if (result < 0) {
        CEngineLog::logToHost("Reader::Open cannot read the streams of %s: %s", m_fileName.c_str(),
                              readerErrorText(result).c_str());
        Close();
        return false;
    }
    if (m_input->duration == AV_NOPTS_VALUE || m_input->duration <= 0) {
        const int ms = CMediaInfo::durationMs(m_input->url ? m_input->url : target.c_str());
        if (ms > 0)
            m_input->duration = static_cast<int64_t>(ms) * 1000;
    }
    if (m_input->bit_rate > 0)
        m_byteBudget = budgetForBitRate(m_input->bit_rate);
    if (m_input->pb)
        m_input->pb->eof_reached = 0;
    if (m_seekByBytes < 0)
        m_seekByBytes = (m_input->iformat->flags & AVFMT_TS_DISCONT) && std::strcmp("ogg", m_input->iformat->name) != 0;
    if (m_input->pb && (m_seekByBytes > 0 || m_input->duration < 1))
        m_inputBytes = avio_size(m_input->pb);

    for (unsigned i = 0; i < m_input->nb_streams; ++i)
        m_input->streams[i]->discard = AVDISCARD_ALL;

    // A stream whose decoder does not open is named in the log with its file and codec
    auto openLogged = [this](auto *decoder, int index, const char *what) {
        if (decoder->Open(m_input, index, m_continue))
            return true;
        const AVCodecParameters *p = m_input->streams[index]->codecpar;
        CEngineLog::logToHost("Reader::Open cannot decode the %s of %s: no working %s decoder", what, m_fileName.c_str(),
                              avcodec_get_name(p->codec_id));
        return false;
    };
    const int video = av_find_best_stream(m_input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0 && !(m_input->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC) && m_videoDecoder) {
        // A picture that cannot be decoded fails the file: it is not played as sound alone
        if (!openLogged(m_videoDecoder, video, "video")) {
            Close();
            return false;
        }
        m_input->streams[video]->discard = AVDISCARD_DEFAULT;
        if (m_videoQueue) {
            m_videoIndex = video;
            m_videoStream = m_input->streams[video];
        }
    }

    int audio = -1;
    for (unsigned i = 0; i < m_input->nb_streams; ++i) {
        AVStream *stream = m_input->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        if (audio < 0)
            audio = static_cast<int>(i);
        const AVDictionaryEntry *language = av_dict_get(stream->metadata, "language", nullptr, 0);
        if (language && std::strncmp(language->value, "chi", 3) == 0) {
            audio = static_cast<int>(i);
            break;
        }
    }
    if (audio >= 0 && m_audioDecoder && openLogged(m_audioDecoder, audio, "sound")) {
        m_input->streams[audio]->discard = AVDISCARD_DEFAULT;
        if (m_audioQueue) {
            m_audioIndex = audio;
            m_audioStream = m_input->streams[audio];
        }
    }

    const bool opened = (m_videoDecoder && m_videoDecoder->IsOpened()) || (m_audioDecoder && m_audioDecoder->IsOpened());
    if (!opened)
        CEngineLog::logToHost("Reader::Open file open failed!!! (%s)", m_fileName.c_str());
    return opened;
}

void CReader::Start()
{
    if (m_videoIndex < 0 && m_audioIndex < 0)
        return;
    start("Reader");
}

void CReader::Close()
{
    m_abort = true;
    if (m_continue)
        SDL_CondSignal(m_continue);
    wait();
    if (m_videoDecoder)
        m_videoDecoder->Close();
    if (m_audioDecoder)
        m_audioDecoder->Close();
    m_videoDecoder = nullptr;
    m_audioDecoder = nullptr;
    if (m_input)
        avformat_close_input(&m_input);
    if (m_continue)
        SDL_DestroyCond(m_continue);
    if (m_continueLock)
        SDL_DestroyMutex(m_continueLock);
    reset();
}

int64_t CReader::inputDuration() const
{
    return m_input ? m_input->duration : AV_NOPTS_VALUE;
}

void CReader::RequestSeek(int64_t ms)
{
    if (!m_input || m_seekRequest)
        return;
    const int64_t duration = m_input->duration;
    if (m_seekByBytes > 0 || duration < 1) {
        const int64_t durationMs = duration > 0 ? duration / 1000 : 0;
        const int64_t size = m_inputBytes;
        // Without a duration there is nothing to take a proportion of
        if (durationMs <= 0 || size <= 0) {
            CEngineLog::logToHost("%s: cannot seek by bytes without a duration\n", m_fileName.c_str());
            return;
        }
        m_seekTarget = static_cast<int64_t>(static_cast<double>(ms) / static_cast<double>(durationMs) *
                                            static_cast<double>(size));
        m_seekFlags = AVSEEK_FLAG_BYTE;
    } else {
        m_seekTarget = ms * 1000 + (m_input->start_time != AV_NOPTS_VALUE ? m_input->start_time : 0);
        m_seekFlags = 0;
    }
    m_seekRequest = true;
    if (m_continue)
        SDL_CondSignal(m_continue);
}

int CReader::RequestAudioStream(int streamIndex)
{
    if (!m_input || streamIndex < 0 || streamIndex >= static_cast<int>(m_input->nb_streams) ||
        m_input->streams[streamIndex]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        return -1;
    if (streamIndex != m_audioIndex) {
        m_requestedAudioIndex = streamIndex;
        m_audioSwitchRequest = true;
    }
    return 0;
}

bool CReader::GetVideoInfo(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect)
{
    if (!m_videoStream) {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        return false;
    }
    const AVCodecParameters *par = m_videoStream->codecpar;
    // The size as shown: the decoder turns the pictures by the display matrix
    const bool turned = orientationSwapsSize(streamOrientation(m_videoStream));
    if (pixelFormat)
        *pixelFormat = par->format;
    if (width)
        *width = turned ? par->height : par->width;
    if (height)
        *height = turned ? par->width : par->height;
    if (aspect) {
        const float sample = CFileInfo::guessSampleAspectRatio(m_videoStream);
        *aspect = turned && sample > 0.0f ? 1.0f / sample : sample;
    }
    return true;
}

bool CReader::GetAudioInfo(int32_t *sampleFormat, int64_t *channelLayout, int32_t *channels, int32_t *sampleRate)
{
    if (!m_audioStream)
        return false;
    const AVCodecParameters *par = m_audioStream->codecpar;
    const int count = par->ch_layout.nb_channels;
    uint64_t layout = 0;
    if (par->ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
        layout = par->ch_layout.u.mask;
    if ((layout & 0xFFFFFFFFull) == 0 && count > 0) {
        AVChannelLayout standard{};
        av_channel_layout_default(&standard, count);
        if (standard.order == AV_CHANNEL_ORDER_NATIVE)
            layout = standard.u.mask;
        av_channel_layout_uninit(&standard);
    }
    if (sampleFormat)
        *sampleFormat = par->format;
    if (channelLayout)
        *channelLayout = static_cast<int64_t>(layout & 0xFFFFFFFFull);
    if (channels)
        *channels = count;
    if (sampleRate)
        *sampleRate = par->sample_rate;
    return true;
}

void CReader::GetBufferedBytes(int64_t *video, int64_t *audio)
{
    if (video)
        *video = m_videoQueue ? static_cast<int64_t>(m_videoQueue->byteSize()) : 0;
    if (audio)
        *audio = m_audioQueue ? static_cast<int64_t>(m_audioQueue->byteSize()) : 0;
}

bool CReader::streamHasEnoughPackets(int index, AVStream *stream, CQueue *queue) const
{
    return index < 0 || !stream || !queue || queue->isAborted() || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ||
           queue->count() > 50;
}

bool CReader::HasEnoughPackets()
{
    return streamHasEnoughPackets(m_videoIndex, m_videoStream, m_videoQueue) &&
           streamHasEnoughPackets(m_audioIndex, m_audioStream, m_audioQueue);
}

bool CReader::IsBufferEmpty()
{
    return !m_endOfInput && (!m_videoQueue || m_videoQueue->byteSize() == 0) &&
           (!m_audioQueue || m_audioQueue->byteSize() == 0);
}

bool CReader::GetFileInfo(FILE_INFO *info)
{
    if (!m_input)
        return false;
    return CFileInfo::fillFileInfo(m_input, info);
}

void CReader::waitForContinue()
{
    SDL_LockMutex(m_continueLock);
    SDL_CondWaitTimeout(m_continue, m_continueLock, 10);
    SDL_UnlockMutex(m_continueLock);
}

void CReader::pushEndOfStream(int32_t userValue)
{
    CQueue *queues[] = {m_audioIndex >= 0 ? m_audioQueue : nullptr, m_videoIndex >= 0 ? m_videoQueue : nullptr};
    const int32_t kinds[] = {CMediaSample::KindAudio, CMediaSample::KindVideo};
    for (int i = 0; i < 2; ++i) {
        if (!queues[i])
            continue;
        // An empty packet, so the decoder can send it to drain its codec
        auto *marker = new CMediaSample(static_cast<AVPacket *>(nullptr), kinds[i]);
        marker->setEndOfStream(true);
        marker->setUserValue(userValue);
        queues[i]->push(marker);
    }
}

void CReader::pushLoopFlush(int64_t passLengthUs)
{
    CQueue *queues[] = {m_audioIndex >= 0 ? m_audioQueue : nullptr, m_videoIndex >= 0 ? m_videoQueue : nullptr};
    for (CQueue *queue : queues) {
        if (!queue)
            continue;
        auto *marker = new CMediaSample;
        marker->setFlush(true, false, 1);
        marker->setFlushPosition(passLengthUs);
        queue->push(marker);
    }
}

void CReader::notePacketEnd(const AVPacket *packet, const AVStream *stream)
{
    if (!packet || !stream || packet->pts == AV_NOPTS_VALUE)
        return;
    int64_t duration = packet->duration;
    if (duration <= 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        const AVRational rate = av_guess_frame_rate(m_input, const_cast<AVStream *>(stream), nullptr);
        if (rate.num > 0 && rate.den > 0)
            duration = av_rescale_q(1, av_inv_q(rate), stream->time_base);
    }
    const int64_t start = CStreamDecoder::timeOrigin(m_videoStream, stream);
    const int64_t end = av_rescale_q(packet->pts - start + std::max<int64_t>(duration, 0), stream->time_base,
                                     AVRational{1, AV_TIME_BASE});
    m_passEndUs = std::max(m_passEndUs, end);
}

void CReader::setPassRange(int64_t inUs, int64_t outUs)
{
    if (outUs <= inUs || inUs < 0 || m_seekByBytes > 0) {
        inUs = 0;
        outUs = 0;
    }
    m_rangeInUs = inUs;
    m_rangeOutUs = outUs;
}

void CReader::clearRangeEnds()
{
    m_videoPastOut = false;
    m_audioPastOut = false;
    m_rangeRead = false;
}

bool CReader::pastRangeEnd(const AVPacket *packet, const AVStream *stream) const
{
    const int64_t out = m_rangeOutUs;
    if (out <= m_rangeInUs.load() || !packet || !stream)
        return false;
    // A frame shown before the out point is decoded before it too: the decode time decides
    const int64_t ts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (ts == AV_NOPTS_VALUE)
        return false;
    const int64_t start = CStreamDecoder::timeOrigin(m_videoStream, stream);
    return av_rescale_q(ts - start, stream->time_base, AVRational{1, AV_TIME_BASE}) >= out;
}

int CReader::seekToPassStart()
{
    const int64_t in = m_rangeOutUs.load() > m_rangeInUs.load() ? m_rangeInUs.load() : 0;
    startTimer();
    int sought = 0;
    if (in > 0) {
        const int64_t target = prerolledSeekPoint(in + (m_input->start_time != AV_NOPTS_VALUE ? m_input->start_time : 0));
        // A key frame at or before the in point, so its first picture can be decoded
        sought = avformat_seek_file(m_input, -1, INT64_MIN, target, target, 0);
        if (sought < 0)
            sought = avformat_seek_file(m_input, -1, INT64_MIN, target, INT64_MAX, 0);
    } else {
        sought = avformat_seek_file(m_input, -1, INT64_MIN, 0, INT64_MAX, m_seekFlags);
    }
    stopTimer();
    clearRangeEnds();
    return sought;
}

int64_t CReader::prerolledSeekPoint(int64_t targetUs) const
{
    const int64_t preroll = m_audioQueue ? CStreamDecoder::decodePrerollUs(m_audioStream) : 0;
    if (preroll <= 0)
        return targetUs;
    const int64_t first = m_input->start_time != AV_NOPTS_VALUE ? m_input->start_time : 0;
    return std::max(first, targetUs - preroll);
}

int64_t CReader::endingPassUs(bool atOutPoint) const
{
    const int64_t in = m_rangeInUs;
    const int64_t out = m_rangeOutUs;
    if (out <= in)
        return m_passEndUs;
    if (atOutPoint)
        return out - in;
    return std::max<int64_t>(std::min(m_passEndUs, out) - in, 0);
}

int CReader::ThreadProc()
{
    AVPacket *packet = av_packet_alloc();
    if (!packet || !m_input)
        return -1;
    while (!m_abort) {
        if (m_audioSwitchRequest) {
            const int next = m_requestedAudioIndex;
            if (m_audioStream)
                m_audioStream->discard = AVDISCARD_ALL;
            m_audioIndex = next;
            m_audioStream = m_input->streams[next];
            m_audioStream->discard = AVDISCARD_DEFAULT;
            m_audioSwitchRequest = false;
            if (m_audioQueue) {
                auto *marker = new CMediaSample;
                marker->setStreamSwitch(next);
                m_audioQueue->push(marker);
            }
        }

        if (m_seekRequest) {
            // Decoding starts a little before the target; the decoders drop what ends before it
            const int64_t from = m_seekFlags == 0 ? prerolledSeekPoint(m_seekTarget) : m_seekTarget.load();
            if (avformat_seek_file(m_input, -1, INT64_MIN, from, INT64_MAX, m_seekFlags) < 0)
                CEngineLog::logToHost("%s: error while seeking\n", m_fileName.c_str());
            const std::pair<int, CQueue *> streams[] = {{m_audioIndex, m_audioQueue}, {m_videoIndex, m_videoQueue}};
            for (const auto &entry : streams) {
                if (entry.first < 0 || !entry.second)
                    continue;
                entry.second->clear();
                auto *marker = new CMediaSample;
                marker->setFlush(true, true, 0);
                marker->setFlushPosition(m_seekTarget);
                entry.second->push(marker);
            }
            m_seekRequest = false;
            m_endOfInput = false;
            m_passEndUs = 0;
            clearRangeEnds();
        }

        const uint32_t buffered = static_cast<uint32_t>(m_videoQueue ? m_videoQueue->byteSize() : 0) +
                                  static_cast<uint32_t>(m_audioQueue ? m_audioQueue->byteSize() : 0);
        if (static_cast<int64_t>(buffered) > m_byteBudget || HasEnoughPackets()) {
            waitForContinue();
            continue;
        }

        // A pass whose every stream reached the out point reads nothing more until it loops
        int result = AVERROR_EOF;
        if (!m_rangeRead) {
            startTimer();
            result = av_read_frame(m_input, packet);
            stopTimer();
        }
        if (result >= 0) {
            m_endOfInput = false;
            const bool video = packet->stream_index == m_videoIndex && m_videoQueue;
            const bool audio = packet->stream_index == m_audioIndex && m_audioQueue;
            if ((video || audio) && pastRangeEnd(packet, video ? m_videoStream : m_audioStream)) {
                (video ? m_videoPastOut : m_audioPastOut) = true;
                m_rangeRead = (m_videoIndex < 0 || !m_videoQueue || m_videoPastOut) &&
                              (m_audioIndex < 0 || !m_audioQueue || m_audioPastOut);
            } else if (video) {
                notePacketEnd(packet, m_videoStream);
                m_videoQueue->push(new CMediaSample(packet, CMediaSample::KindVideo));
            } else if (audio) {
                notePacketEnd(packet, m_audioStream);
                m_audioQueue->push(new CMediaSample(packet, CMediaSample::KindAudio));
            }
            av_packet_unref(packet);
            if (!m_rangeRead)
                continue;
            result = AVERROR_EOF;
        }

        const bool atOutPoint = m_rangeRead;
        const bool atEnd = atOutPoint || result == AVERROR_EOF || (m_input->pb && avio_feof(m_input->pb)) ||
                           result == AVERROR(EIO);
        // A looping input goes straight on with the next pass: no end marker, the restart marker
        // tells the decoders to drain and the renderers how long the pass was
        const int loops = m_loopCount;
        if (atEnd && !m_endOfInput && loops != 1 && result != AVERROR(EIO)) {
            if (loops > 1)
                m_loopCount = loops - 1;
            const int64_t pass = endingPassUs(atOutPoint);
            if (seekToPassStart() >= 0) {
                pushLoopFlush(pass);
                m_passEndUs = 0;
                continue;
            }
        }
        if (atEnd && !m_endOfInput) {
            pushEndOfStream(result == AVERROR(EIO) ? -5 : 0);
            m_endOfInput = true;
        }
        if (atEnd && m_endOfInput && m_loopCount != 1) {
            // Asked to loop after the end was already sent: the next pass follows that end
            if (m_loopCount > 1)
                m_loopCount = m_loopCount - 1;
            const int64_t pass = endingPassUs(atOutPoint);
            seekToPassStart();
            pushLoopFlush(pass);
            m_passEndUs = 0;
            m_endOfInput = false;
        }
        if (m_input->pb && m_input->pb->error) {
            if (!m_endOfInput) {
                pushEndOfStream(m_input->pb->error);
                m_endOfInput = true;
            }
            break;
        }
        waitForContinue();
    }
    av_packet_free(&packet);
    return 0;
}
