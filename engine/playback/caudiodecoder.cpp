#include "caudiodecoder.h"

#include "engine/core/cenginelog.h"
#include "cmediasample.h"
#include "cqueue.h"

#include <SDL2/SDL_mutex.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

namespace {
// Keeps only the samples of the frame (its pts in samples) inside [from, to): false when none is
// left. The kept samples are copied into a frame of their own.
bool audioDecoderKeepSpan(AVFrame *frame, int64_t from, int64_t to)
{
    const int64_t first = frame->pts;
    const int64_t end = first + frame->nb_samples;
    const int64_t keepFrom = std::max(first, from);
    const int64_t keepTo = std::min(end, to);
    if (keepTo <= keepFrom)
        return false;
    if (keepFrom == first && keepTo == end)
        return true;
    AVFrame *cut = av_frame_alloc();
    if (!cut)
        return true;
    cut->format = frame->format;
    cut->sample_rate = frame->sample_rate;
    cut->nb_samples = static_cast<int>(keepTo - keepFrom);
    if (av_channel_layout_copy(&cut->ch_layout, &frame->ch_layout) < 0 || av_frame_get_buffer(cut, 0) < 0 ||
        av_frame_copy_props(cut, frame) < 0) {
        av_frame_free(&cut);
        return true;
    }
    av_samples_copy(cut->extended_data, frame->extended_data, 0, static_cast<int>(keepFrom - first), cut->nb_samples,
                    frame->ch_layout.nb_channels, static_cast<AVSampleFormat>(frame->format));
    cut->pts = keepFrom;
    av_frame_unref(frame);
    av_frame_move_ref(frame, cut);
    av_frame_free(&cut);
    return true;
}
} // namespace

CAudioDecoder::CAudioDecoder()
    : CStreamDecoder("CAudioDecoder")
{
    reset();
}

CAudioDecoder::~CAudioDecoder()
{
    Close();
}

void CAudioDecoder::reset()
{
    resetStream();
    m_running = false;
}

AVCodecContext *CAudioDecoder::openCodec(AVFormatContext *input, int streamIndex, bool forSwitch)
{
    if (!input || streamIndex < 0 || streamIndex >= static_cast<int>(input->nb_streams))
        return nullptr;
    AVStream *stream = input->streams[streamIndex];
    AVCodecContext *context = avcodec_alloc_context3(nullptr);
    if (!context)
        return nullptr;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->pkt_timebase = stream->time_base;
    const AVCodec *codec = avcodec_find_decoder(context->codec_id);
    if (!codec) {
        CEngineLog::logToHost(forSwitch ? "AudioDecoer[%p] No codec could be found with id %d\n"
                                        : "AudioDecoder[%p] No codec could be found with id %d\n",
                              static_cast<void *>(this), static_cast<int>(context->codec_id));
        avcodec_free_context(&context);
        return nullptr;
    }
    AVDictionary *options = nullptr;
    av_dict_set(&options, "threads", "auto", 0);
    if (!openWithOptions(context, codec, &options)) {
        avcodec_free_context(&context);
        return nullptr;
    }
    stream->discard = AVDISCARD_DEFAULT;
    const char *formatName = av_get_sample_fmt_name(context->sample_fmt);
    CEngineLog::logToHost(forSwitch ? "AudioDecoder[%p] Format = %s, Channels = %d, SampleRate = %d"
                                    : "AudioDecoder[%p] Audio format : Format = %s, Channels = %d, SampleRate = %d",
                          static_cast<void *>(this), formatName ? formatName : "none",
                          context->ch_layout.nb_channels, context->sample_rate);
    applyStartPtsRule(input, stream);
    return context;
}

bool CAudioDecoder::Open(AVFormatContext *input, int streamIndex, SDL_cond *continueCondition)
{
    if (!input || streamIndex < 0 || streamIndex >= static_cast<int>(input->nb_streams))
        return false;
    m_startPts = AV_NOPTS_VALUE;
    m_input = input;
    // The reader opens the picture decoder first
    m_pictureStream = decodedPictureStream(input);
    m_streamIndex = streamIndex;
    m_continue = continueCondition;
    m_codec = openCodec(input, streamIndex, false);
    if (m_codec && m_packetQueue && m_outputQueue) {
        m_stream = input->streams[streamIndex];
        m_running = true;
        startQueues("AudioDecoderInput");
        m_opened = true;
        return true;
    }
    CEngineLog::logToHost("AudioDecoder[%p] open failed!!! (%s)", static_cast<void *>(this), input->url ? input->url : "");
    if (m_codec)
        input->streams[streamIndex]->discard = AVDISCARD_ALL;
    avcodec_free_context(&m_codec);
    return false;
}

AVCodecContext *CAudioDecoder::OpenStreamCodec(AVFormatContext *input, int streamIndex)
{
    AVCodecContext *context = openCodec(input, streamIndex, true);
    if (!context)
        CEngineLog::logToHost("AudioDecoder[%p] OpenStreamCodec failed!!! (%s)", static_cast<void *>(this),
                              input && input->url ? input->url : "");
    return context;
}

void CAudioDecoder::Close()
{
    stopDecoding();
    avcodec_free_context(&m_codec);
    if (m_stream)
        m_stream->discard = AVDISCARD_ALL;
    reset();
}

void CAudioDecoder::switchStream(int streamIndex)
{
    // The new codec opens before the old one goes; without one, packets are dropped until the
    // next switch, seek or close
    AVCodecContext *next = OpenStreamCodec(m_input, streamIndex);
    avcodec_free_context(&m_codec);
    dropHeldPacket();
    // Emptied before the new index shows: whoever sees it finds no sound of the old stream
    m_outputQueue->clear();
    if (next) {
        m_codec = next;
        m_streamIndex = streamIndex;
        m_stream = m_input->streams[streamIndex];
        restartTiming();
    }
}

void CAudioDecoder::receiveFrames(AVFrame *frame)
{
    if (!m_codec)
        return;
    const int64_t startTime = timeOrigin(m_pictureStream, m_stream);
    while (m_running) {
        const int received = avcodec_receive_frame(m_codec, frame);
        if (received == AVERROR(EAGAIN))
            return;
        if (received == AVERROR_EOF) {
            avcodec_flush_buffers(m_codec);
            if (m_drainingPass)
                return;
            pushEndOfStream();
            return;
        }
        if (received < 0)
            return;
        const int rate = frame->sample_rate > 0 ? frame->sample_rate : 1;
        const AVRational tb{1, rate};
        if (frame->pts != AV_NOPTS_VALUE) {
            frame->pts = av_rescale_q(frame->pts - startTime, m_codec->pkt_timebase, tb);
            // Containers that stamp in whole milliseconds place a frame up to half of one off its
            // samples: within a millisecond of where the sound before ends, it follows on exactly
            if (m_nextPts != AV_NOPTS_VALUE && av_cmp_q(m_nextPtsTb, tb) == 0 &&
                std::llabs(frame->pts - m_nextPts) <= rate / 1000)
                frame->pts = m_nextPts;
        } else if (m_nextPts != AV_NOPTS_VALUE)
            frame->pts = av_rescale_q(m_nextPts, m_nextPtsTb, tb);
        int64_t ptsMs = INT64_MIN;
        const int64_t target = m_seekTarget;
        bool inSpan = true;
        if (frame->pts != AV_NOPTS_VALUE) {
            m_nextPts = frame->pts + frame->nb_samples;
            m_nextPtsTb = tb;
            // Sound before the first picture (a sound encoder's leading delay) is not played
            if (frame->pts < 0)
                inSpan = audioDecoderKeepSpan(frame, 0, INT64_MAX);
            const int64_t outMs = passEndMs();
            if (outMs != INT64_MAX) {
                // A pass of a range holds exactly its samples: from the in point (after a loop
                // restart or seek) up to the out point
                const int64_t from = target == kNoTarget ? INT64_MIN : target * rate / 1000;
                inSpan = inSpan && audioDecoderKeepSpan(frame, from, outMs * rate / 1000);
            }
            ptsMs = frame->pts * 1000 / rate;
            m_position = ptsMs;
        }
        const int64_t durationMs = static_cast<int64_t>(frame->nb_samples) * 1000 / rate;
        const bool keep =
            inSpan && (ptsMs == INT64_MIN || target == kNoTarget || ptsMs + durationMs >= target);
        if (m_outputQueue && !m_discarding && keep) {
            auto *sample = new CMediaSample(frame, CMediaSample::KindAudio);
            sample->setDuration(durationMs);
            sample->setPts(ptsMs == INT64_MIN ? 0 : ptsMs);
            m_outputQueue->push(sample);
        }
        av_frame_unref(frame);
    }
}

int CAudioDecoder::ThreadProc()
{
    if (!m_input || !m_stream || !m_packetQueue || !m_outputQueue)
        return -1;
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return -1;
    while (m_running) {
        if (m_paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        receiveFrames(frame);

        CMediaSample *sample = nullptr;
        AVPacket *packet = nullptr;
        if (!takeInput(&sample, &packet))
            continue;
        if (sample) {
            if (sample->isStreamSwitch()) {
                if (sample->streamIndex() != m_streamIndex)
                    switchStream(sample->streamIndex());
                delete sample;
                continue;
            }
            if (sample->isEndOfStream() && sample->userValue() != 0) {
                if (m_codec)
                    avcodec_flush_buffers(m_codec);
                m_outputQueue->push(sample);
                continue;
            }
            if (sample->isFlush()) {
                if (sample->flushClears()) {
                    if (m_codec)
                        avcodec_flush_buffers(m_codec);
                    m_outputQueue->clear();
                } else if (m_discarding) {
                    // A loop restart queued before a pending seek: the seek's own flush follows
                    // and keeps its target; samples stay discarded until then
                    m_outputQueue->push(sample);
                    continue;
                } else {
                    m_seekTarget = passStartTarget();
                    if (m_codec && avcodec_send_packet(m_codec, nullptr) >= 0) {
                        // A loop restart: what the codec still holds comes out first
                        m_drainingPass = true;
                        receiveFrames(frame);
                        m_drainingPass = false;
                        avcodec_flush_buffers(m_codec);
                    }
                }
                restartTiming();
                m_discarding = false;
                m_outputQueue->push(sample);
                continue;
            }
            packet = sample->packet();
        }
        if (!m_discarding && m_codec)
            sendPacket(packet);
        else
            dropHeldPacket();
        delete sample;
    }
    av_frame_free(&frame);
    return 0;
}
