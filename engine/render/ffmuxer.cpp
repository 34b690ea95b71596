#include "ffmuxer.h"

#include "engine/core/cenginelog.h"
#include "ffmediaencoder.h"
#include "streamurlmask.h"

#include <chrono>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/threadmessage.h>
}

namespace {
void muxerFreePacket(void *message)
{
    av_packet_free(static_cast<AVPacket **>(message));
}
} // namespace

FFMuxer::FFMuxer(const std::string &url, const char *container) : m_url(url), m_container(container ? container : "")
{
    m_contextResult = avformat_alloc_output_context2(&m_context, nullptr, m_container.c_str(), m_url.c_str());
    if (m_context) {
        m_context->interrupt_callback.callback = &FFMuxer::interruptCallback;
        m_context->interrupt_callback.opaque = this;
    }
}

FFMuxer::~FFMuxer()
{
    close();
    for (MuxStream *stream : m_streams)
        freeStream(stream);
    m_streams.clear();
    av_dict_free(&m_options);
    if (m_context && m_context->pb && !(m_context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&m_context->pb);
    avformat_free_context(m_context);
}

int FFMuxer::interruptCallback(void *opaque)
{
    return static_cast<FFMuxer *>(opaque)->abortRequested() ? 1 : 0;
}

std::string FFMuxer::maskedUrl() const
{
    return maskStreamUrl(m_url);
}

void FFMuxer::setOption(const char *name, const char *value)
{
    av_dict_set(&m_options, name, value, 0);
}

bool FFMuxer::needsGlobalHeader() const
{
    return m_context && (m_context->oformat->flags & AVFMT_GLOBALHEADER);
}

FFMuxer::MuxStream *FFMuxer::makeStream(FFMediaEncoder *encoder, AVRational timeBase)
{
    AVStream *st = avformat_new_stream(m_context, nullptr);
    if (!st)
        return nullptr;
    if (encoder->codecContext() && avcodec_parameters_from_context(st->codecpar, encoder->codecContext()) < 0)
        return nullptr;
    st->time_base = timeBase;
    auto *entry = new MuxStream;
    entry->encoder = encoder;
    entry->stream = st;
    entry->timeBase = timeBase;
    entry->capacity = encoder->isVideo() ? 3 : 200;
    if (av_thread_message_queue_alloc(&entry->queue, static_cast<unsigned>(entry->capacity), sizeof(AVPacket *)) < 0) {
        delete entry;
        return nullptr;
    }
    av_thread_message_queue_set_free_func(entry->queue, muxerFreePacket);
    return entry;
}

void FFMuxer::freeStream(MuxStream *stream)
{
    if (!stream)
        return;
    av_packet_free(&stream->held);
    av_thread_message_queue_free(&stream->queue);
    delete stream;
}

int FFMuxer::addStream(FFMediaEncoder *encoder, AVRational timeBase)
{
    if (!m_context || !encoder)
        return -1;
    std::lock_guard<std::mutex> guard(m_lock);
    MuxStream *entry = makeStream(encoder, timeBase);
    if (!entry)
        return AVERROR(ENOMEM);
    std::lock_guard<std::mutex> listGuard(m_streamsLock);
    m_streams.push_back(entry);
    return entry->stream->index;
}

int FFMuxer::openDestination()
{
    if (!m_context)
        return m_contextResult < 0 ? m_contextResult : -1;
    if (m_context->oformat->flags & AVFMT_NOFILE) {
        m_destinationOpen = true;
        return 0;
    }
    AVIOInterruptCB callback{&FFMuxer::interruptCallback, this};
    AVDictionary *options = nullptr;
    av_dict_copy(&options, m_options, 0);
    AVIOContext *pb = nullptr;
    // Connecting may take seconds: encoders keep delivering (and their packets are dropped)
    const int ret = avio_open2(&pb, m_url.c_str(), AVIO_FLAG_WRITE, &callback, &options);
    av_dict_free(&options);
    if (ret < 0)
        return ret;
    std::lock_guard<std::mutex> guard(m_lock);
    m_context->pb = pb;
    m_destinationOpen = true;
    return 0;
}

int FFMuxer::open()
{
    if (!m_context)
        return m_contextResult < 0 ? m_contextResult : -1;
    const int ret = openDestination();
    if (ret < 0)
        return ret;
    m_abort = 0;
    m_writingEnded = false;
    m_writeError = 0;
    m_closeResult = 1;
    if (m_threaded && !start("Muxer"))
        return -1;
    m_opened = true;
    return 0;
}

void FFMuxer::OnPacket(AVPacket *packet, FFMediaEncoder *encoder)
{
    if (!packet || !encoder || !encoder->codecContext())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    MuxStream *target = nullptr;
    for (MuxStream *stream : streamList())
        if (stream->encoder == encoder)
            target = stream;
    if (!target)
        return;
    // Packets that arrive while no connection exists, or after writing ended, are dropped
    if (m_threaded && (!m_destinationOpen.load() || m_writingEnded.load()))
        return;
    AVPacket *copy = av_packet_clone(packet);
    if (!copy)
        return;
    const AVRational encoderBase = encoder->codecContext()->time_base;
    const int64_t duration = copy->duration;
    av_packet_rescale_ts(copy, encoderBase, target->timeBase);
    if (duration <= 0)
        copy->duration = av_rescale_q(1, encoderBase, target->timeBase);
    copy->stream_index = target->stream->index;
    if (!m_threaded) {
        if (m_destinationOpen.load())
            writePacket(*target, copy);
        av_packet_free(&copy);
        return;
    }
    if (av_thread_message_queue_send(target->queue, &copy, 0) < 0)
        av_packet_free(&copy);
}

int FFMuxer::writePacket(MuxStream &stream, AVPacket *packet)
{
    if (!m_headerWritten) {
        AVDictionary *options = nullptr;
        av_dict_copy(&options, m_options, 0);
        const int ret = avformat_write_header(m_context, &options);
        av_dict_free(&options);
        if (ret < 0) {
            CEngineLog::logDebug("write header failed, ret=%d\n", ret);
            noteWriteError(ret);
            return ret;
        }
        m_headerWritten = true;
    }
    // The container may have chosen its own time base in writing the header
    av_packet_rescale_ts(packet, stream.timeBase, stream.stream->time_base);
    ++m_packetCount;
    packet->stream_index = stream.stream->index;
    const int ret = av_interleaved_write_frame(m_context, packet);
    if (ret >= 0) {
        if (m_context->pb) {
            avio_flush(m_context->pb);
            // A full disk shows in the context's error, not in the call's result
            if (m_context->pb->error < 0)
                noteWriteError(m_context->pb->error);
        }
    } else {
        CEngineLog::logDebug("send packet failed\n");
        if (ret != AVERROR(EAGAIN))
            noteWriteError(ret);
    }
    return ret;
}

int FFMuxer::writeLoop()
{
    // A stream whose queue ended is finished; the others still write what they hold, so the
    // tail of a recording is not lost when one stream ends first
    int endResult = AVERROR_EOF;
    for (;;) {
        if (abortRequested())
            return AVERROR_EXIT;
        // Streams may still be added while the writer runs
        const std::vector<MuxStream *> streams = streamList();
        MuxStream *chosen = nullptr;
        size_t finishedCount = 0;
        for (MuxStream *stream : streams) {
            if (!stream->held && !stream->finished) {
                AVPacket *next = nullptr;
                const int ret = av_thread_message_queue_recv(stream->queue, &next, AV_THREAD_MESSAGE_NONBLOCK);
                if (ret == AVERROR(EAGAIN))
                    continue;
                if (ret < 0) {
                    stream->finished = true;
                    endResult = ret;
                } else {
                    stream->held = next;
                }
            }
            if (!stream->held) {
                finishedCount += stream->finished ? 1 : 0;
                continue;
            }
            const int64_t ts = stream->held->dts != AV_NOPTS_VALUE ? stream->held->dts : stream->held->pts;
            if (!chosen) {
                chosen = stream;
                continue;
            }
            const int64_t best = chosen->held->dts != AV_NOPTS_VALUE ? chosen->held->dts : chosen->held->pts;
            if (av_compare_ts(ts, stream->timeBase, best, chosen->timeBase) < 0)
                chosen = stream;
        }
        if (!chosen) {
            if (!streams.empty() && finishedCount == streams.size())
                return endResult;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        AVPacket *packet = chosen->held;
        chosen->held = nullptr;
        const int ret = writePacket(*chosen, packet);
        av_packet_free(&packet);
        if (ret < 0 && ret != AVERROR(EAGAIN))
            return ret;
    }
}

int FFMuxer::ThreadProc()
{
    const int ret = writeLoop();
    m_lastError = ret;
    markWritingEnded();
    return ret;
}

void FFMuxer::noteWriteError(int error)
{
    int none = 0;
    m_writeError.compare_exchange_strong(none, error);
}

void FFMuxer::markWritingEnded()
{
    m_writingEnded = true;
    refuseQueuedPackets(AVERROR_EOF);
}

std::vector<FFMuxer::MuxStream *> FFMuxer::streamList()
{
    std::lock_guard<std::mutex> guard(m_streamsLock);
    return m_streams;
}

void FFMuxer::refuseQueuedPackets(int error)
{
    for (MuxStream *stream : streamList())
        if (stream->queue)
            av_thread_message_queue_set_err_send(stream->queue, error);
}

void FFMuxer::rebuildOutput()
{
    refuseQueuedPackets(AVERROR_EOF);
    std::lock_guard<std::mutex> guard(m_lock);
    m_destinationOpen = false;
    if (m_context && m_context->pb && !(m_context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&m_context->pb);
    AVFormatContext *old = m_context;
    m_context = nullptr;
    m_contextResult = avformat_alloc_output_context2(&m_context, nullptr, m_container.c_str(), m_url.c_str());
    std::vector<MuxStream *> streams;
    if (m_context) {
        m_context->interrupt_callback.callback = &FFMuxer::interruptCallback;
        m_context->interrupt_callback.opaque = this;
        for (MuxStream *stream : m_streams)
            if (MuxStream *fresh = makeStream(stream->encoder, stream->timeBase))
                streams.push_back(fresh);
    }
    std::vector<MuxStream *> oldStreams;
    {
        std::lock_guard<std::mutex> listGuard(m_streamsLock);
        oldStreams.swap(m_streams);
        m_streams = streams;
    }
    for (MuxStream *stream : oldStreams)
        freeStream(stream);
    avformat_free_context(old);
    m_headerWritten = false;
}

bool FFMuxer::pauseUnlessAborted(int ms)
{
    std::unique_lock<std::mutex> lock(m_pauseLock);
    return !m_pauseWake.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return abortRequested(); });
}

void FFMuxer::requestAbort()
{
    {
        std::lock_guard<std::mutex> guard(m_pauseLock);
        m_abort = 1;
    }
    m_pauseWake.notify_all();
}

void FFMuxer::close()
{
    if (!m_opened.load())
        return;
    if (m_threaded) {
        // A network writer leaves on the abort flag; join it before touching its streams
        if (abortRequested())
            wait();
        for (MuxStream *stream : streamList()) {
            av_thread_message_queue_set_err_send(stream->queue, AVERROR_EOF);
            av_thread_message_queue_set_err_recv(stream->queue, AVERROR_EOF);
        }
        wait();
    }
    std::lock_guard<std::mutex> guard(m_lock);
    int result = m_writeError.load();
    const int loop = m_lastError.load();
    if (result == 0 && loop < 0 && loop != AVERROR_EOF)
        result = loop;
    if (result == 0 && !m_headerWritten)
        result = AVERROR(ENODATA);
    if (m_context && m_destinationOpen.load()) {
        if (m_headerWritten) {
            const int trailer = av_write_trailer(m_context);
            if (result == 0 && trailer < 0)
                result = trailer;
        }
        if (m_context->pb && !(m_context->oformat->flags & AVFMT_NOFILE)) {
            if (result == 0 && m_context->pb->error < 0)
                result = m_context->pb->error;
            const int closed = avio_closep(&m_context->pb);
            if (result == 0 && closed < 0)
                result = closed;
        }
    } else if (result == 0) {
        result = AVERROR(EINVAL);
    }
    m_closeResult = result;
    m_destinationOpen = false;
    m_headerWritten = false;
    m_opened = false;
}
