#include "cstreamdecoder.h"

#include "engine/core/cenginelog.h"
#include "cmediasample.h"
#include "cqueue.h"
#include "engine/core/threadpriority.h"

#include <SDL2/SDL_mutex.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
std::atomic<int> sharingDecoders{0};
} // namespace

void CStreamDecoder::useDecodePriority()
{
    ThreadPriority::useDecodePriority();
}

int CStreamDecoder::joinDecodeShare()
{
    const int cores = ThreadPriority::usableCores();
    const int sharing = ++sharingDecoders;
    // FFmpeg takes at most 16 frame threads
    return std::max(1, std::min(16, cores / sharing));
}

void CStreamDecoder::leaveDecodeShare()
{
    --sharingDecoders;
}

CStreamDecoder::CStreamDecoder(const char *threadName)
    : m_threadName(threadName)
{
    m_packetQueue = new CQueue;
    m_pendingPacket = av_packet_alloc();
}

CStreamDecoder::~CStreamDecoder()
{
    delete m_packetQueue;
    av_packet_free(&m_pendingPacket);
}

void CStreamDecoder::resetStream()
{
    dropHeldPacket();
    m_continue = nullptr;
    m_startPts = AV_NOPTS_VALUE;
    m_startPtsTb = AVRational{0, 1};
    m_nextPts = AV_NOPTS_VALUE;
    m_nextPtsTb = AVRational{0, 1};
    m_codec = nullptr;
    m_input = nullptr;
    m_pictureStream = nullptr;
    m_stream = nullptr;
    m_streamIndex = -1;
    m_outputQueue = nullptr;
    m_position = 0;
    m_discarding = false;
    m_seekTarget = kNoTarget;
    m_paused = false;
    m_opened = false;
}

void CStreamDecoder::Seek(int64_t ms)
{
    m_seekTarget = ms;
    m_discarding = true;
}

void CStreamDecoder::SetPassRange(int64_t inMs, int64_t outMs)
{
    if (outMs <= inMs || inMs < 0) {
        inMs = 0;
        outMs = 0;
    }
    m_rangeInMs = inMs;
    m_rangeOutMs = outMs;
}

int64_t CStreamDecoder::passStartTarget() const
{
    const int64_t in = m_rangeInMs;
    return m_rangeOutMs.load() > in ? in : kNoTarget;
}

int64_t CStreamDecoder::passEndMs() const
{
    const int64_t out = m_rangeOutMs;
    return out > m_rangeInMs.load() ? out : INT64_MAX;
}

void CStreamDecoder::Pause()
{
    m_paused = true;
}

void CStreamDecoder::startDecoding()
{
    if (!m_opened)
        return;
    m_running = true;
    m_paused = false;
    start(m_threadName);
}

void CStreamDecoder::stopDecoding()
{
    m_running = false;
    m_packetQueue->abort();
    if (m_outputQueue)
        m_outputQueue->abort();
    wait();
    m_packetQueue->stop();
    if (m_outputQueue)
        m_outputQueue->stop();
    dropHeldPacket();
}

void CStreamDecoder::startQueues(const char *packetQueueName)
{
    m_packetQueue->open(packetQueueName, CQueue::kUnlimited);
    m_packetQueue->start();
    if (m_outputQueue)
        m_outputQueue->start();
    restartTiming();
}

void CStreamDecoder::restartTiming()
{
    m_nextPts = m_startPts;
    m_nextPtsTb = m_startPtsTb;
}

bool CStreamDecoder::takeInput(CMediaSample **sample, AVPacket **packet)
{
    if (m_packetQueue->count() == 0 && m_continue)
        SDL_CondSignal(m_continue);
    *sample = nullptr;
    *packet = nullptr;
    if (m_pending) {
        *packet = m_pendingPacket;
        return true;
    }
    *sample = m_packetQueue->pop();
    return *sample != nullptr;
}

void CStreamDecoder::dropHeldPacket()
{
    if (m_pendingPacket)
        av_packet_unref(m_pendingPacket);
    m_pending = false;
}

void CStreamDecoder::sendPacket(AVPacket *packet)
{
    const int sent = avcodec_send_packet(m_codec, packet && packet->data ? packet : nullptr);
    if (sent == AVERROR(EAGAIN)) {
        CEngineLog::logToHost("Receive_frame and send_packet both returned EAGAIN, which is an API violation.\n");
        if (!m_pending && packet)
            av_packet_move_ref(m_pendingPacket, packet);
        m_pending = true;
    } else if (m_pending) {
        dropHeldPacket();
    }
}

bool CStreamDecoder::openWithOptions(AVCodecContext *context, const void *codec, AVDictionary **options)
{
    // Threads inherit the priority of the thread that makes them: the codec's worker threads are
    // made on a thread at the decoders' priority, which the caller's keeps its own
    bool ok = false;
    std::thread opener([&] {
        ThreadPriority::useDecodePriority();
        ok = avcodec_open2(context, static_cast<const AVCodec *>(codec), options) >= 0;
    });
    opener.join();
    if (ok) {
        if (const AVDictionaryEntry *left = av_dict_get(*options, "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
            CEngineLog::logToHost("Option %s not found.\n", left->key);
            ok = false;
        }
    }
    av_dict_free(options);
    return ok;
}

void CStreamDecoder::applyStartPtsRule(const AVFormatContext *input, const AVStream *stream)
{
    const AVInputFormat *format = input->iformat;
    if (format && (format->flags & (AVFMT_NOBINSEARCH | AVFMT_NOGENSEARCH | AVFMT_NO_BYTE_SEEK)) &&
        !format->read_seek) {
        m_startPts = stream->start_time;
        m_startPtsTb = stream->time_base;
    }
}

int64_t CStreamDecoder::timeOrigin(const AVStream *picture, const AVStream *stream)
{
    if (!stream)
        return 0;
    if (picture && picture != stream && picture->start_time != AV_NOPTS_VALUE)
        return av_rescale_q(picture->start_time, picture->time_base, stream->time_base);
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

const AVStream *CStreamDecoder::decodedPictureStream(const AVFormatContext *input)
{
    if (!input)
        return nullptr;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream *picture = input->streams[i];
        if (picture->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && picture->discard != AVDISCARD_ALL &&
            !(picture->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return picture;
    }
    return nullptr;
}

int64_t CStreamDecoder::decodePrerollUs(const AVStream *stream)
{
    if (!stream || stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
        return 0;
    const AVCodecDescriptor *descriptor = avcodec_descriptor_get(stream->codecpar->codec_id);
    // Lossy sound codecs (AAC, MP3, AC-3, Vorbis, Opus) overlap frames or keep a reservoir
    if (!descriptor || !(descriptor->props & AV_CODEC_PROP_LOSSY))
        return 0;
    return 100000;
}

void CStreamDecoder::pushEndOfStream()
{
    auto *end = new CMediaSample;
    end->setEndOfStream(true);
    m_outputQueue->push(end);
}
