#pragma once

#include "engine/core/cobjectlogger.h"
#include "engine/core/cthread.h"

#include <atomic>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVPacket;
struct AVStream;
struct SDL_cond;
class CMediaSample;
class CQueue;

// What the audio and video decoders share: the packet queue they read, the output queue they fill,
// the decoder thread's run, pause and seek state, the packet held back when the codec is full, and
// the running time stamp for frames without one. Thread: the public calls come from the file's
// reader or owner thread, the rest runs on the decoder thread.
class CStreamDecoder : public CThread, public CObjectLogger
{
public:
    // Until the next flush marker nothing is output; then what ends before the target is dropped.
    void Seek(int64_t ms);
    void Pause();
    // The part of the media each pass plays (ms from the stream's start): what ends before the in
    // point after a loop restart, and what begins at or after the out point, is not output.
    // out <= in: no range. Any thread.
    void SetPassRange(int64_t inMs, int64_t outMs);
    CQueue *GetInputQueue() { return m_packetQueue; }
    CQueue *GetOutputQueue() { return m_outputQueue; }
    int64_t GetCurrentPosition() const { return m_position; }
    bool IsOpened() const { return m_opened; }
    int streamIndex() const { return m_streamIndex; }

protected:
    static constexpr int64_t kNoTarget = INT64_MIN;

    explicit CStreamDecoder(const char *threadName);
    // Frees the queue and the held packet; the derived class has closed already.
    ~CStreamDecoder() override;

    // The shared fields back to closed.
    void resetStream();
    // Starts the decoder thread once the stream is open.
    void startDecoding();
    // Stops and joins the thread, stops both queues and drops the held packet.
    void stopDecoding();
    // Opens the packet queue under its name and starts both queues; the time stamps restart.
    void startQueues(const char *packetQueueName);
    // The time stamps of the next frames start again from the stream's start.
    void restartTiming();
    // Sends a packet (null or empty: drain) to the codec; on EAGAIN the packet is held for the
    // next turn, else a held one is dropped.
    void sendPacket(AVPacket *packet);
    // The next input: the held packet, or a sample from the packet queue (the continue condition is
    // signalled when the queue runs dry). False when the queue gave nothing (it was aborted).
    bool takeInput(CMediaSample **sample, AVPacket **packet);
    // Drops the packet held back, if any.
    void dropHeldPacket();
    // Opens the codec with automatic threads unless options say otherwise; false (and a log line)
    // when the codec refuses or leaves an option unused. The options are freed. Its worker threads
    // start at the decoders' priority (below the render thread).
    static bool openWithOptions(AVCodecContext *context, const void *codec, AVDictionary **options);
    // Runs the calling thread at the decoders' priority (below the render thread).
    static void useDecodePriority();
    // The process's usable cores shared among the software decoders open now: the worker threads for one
    // more (at least 1), counted until leaveDecodeShare().
    static int joinDecodeShare();
    static void leaveDecodeShare();
public:
    // Time stamp (in the stream's time base) that is time 0 of the file's play: the start of the
    // picture stream being decoded (picture; null: none), so the sound stays on the pictures' time
    // line (a sound encoder's leading delay, stamped before the first picture, falls before 0); the
    // stream's own start where no picture stream is decoded; 0 without a start.
    static int64_t timeOrigin(const AVStream *picture, const AVStream *stream);
    // The picture stream the reader decodes: the video stream it left undiscarded (read while the
    // input is opened, before the decoders run).
    static const AVStream *decodedPictureStream(const AVFormatContext *input);
    // How far before a seek point a stream of this codec must start decoding so that the sound at
    // the point comes out whole (µs): codecs whose frames overlap their neighbours need the frames
    // before it; 0 for the others.
    static int64_t decodePrerollUs(const AVStream *stream);

protected:
    // Inputs that cannot seek start their time stamps at the stream's start.
    void applyStartPtsRule(const AVFormatContext *input, const AVStream *stream);
    // Where output starts again after a loop restart: the in point of the range, else anywhere.
    int64_t passStartTarget() const;
    // The out point of the range; INT64_MAX without one.
    int64_t passEndMs() const;
    // Pushes an end-of-stream marker to the output queue.
    void pushEndOfStream();

    const char *m_threadName;
    AVPacket *m_pendingPacket = nullptr;
    bool m_pending = false;
    SDL_cond *m_continue = nullptr;
    int64_t m_startPts = 0;
    AVRational m_startPtsTb{0, 1};
    int64_t m_nextPts = 0;
    AVRational m_nextPtsTb{0, 1};
    AVCodecContext *m_codec = nullptr;
    AVFormatContext *m_input = nullptr;
    AVStream *m_stream = nullptr;
    const AVStream *m_pictureStream = nullptr;
    std::atomic<int> m_streamIndex{-1};
    CQueue *m_packetQueue = nullptr;
    CQueue *m_outputQueue = nullptr;
    std::atomic<int64_t> m_position{0};
    std::atomic<bool> m_discarding{false};
    std::atomic<int64_t> m_seekTarget{kNoTarget};
    std::atomic<int64_t> m_rangeInMs{0};
    std::atomic<int64_t> m_rangeOutMs{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_opened{false};
};
