#pragma once

#include "engine/core/cobjectlogger.h"
#include "engine/core/cthread.h"

#include <atomic>
#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVPacket;
struct AVStream;
struct SDL_cond;
struct SDL_mutex;
class CAudioDecoder;
class CQueue;
class CVideoDecoder;
struct FILE_INFO;

// The demultiplexer of a stream source: opens the URL (files, network streams, device URLs),
// chooses the streams, and reads packets into the decoders' packet queues on its thread
// "Reader", carrying end of stream, seeks, loops and audio switches as markers.
class CReader : public CThread, public CObjectLogger
{
public:
    CReader();
    ~CReader() override;

    bool Open(const char16_t *url);
    // Starts the thread once, when a stream is selected.
    void Start();
    void Close();
    // Makes any blocking FFmpeg call of the reader return; any thread.
    void Abort() { m_abort = true; }

    void SetVideoDecoder(CVideoDecoder *decoder);
    void SetAudioDecoder(CAudioDecoder *decoder);
    void SetQueues(CQueue *video, CQueue *audio);
    void RequestSeek(int64_t ms);
    // -1 for an index that is not an audio stream of the input.
    int RequestAudioStream(int streamIndex);

    bool GetVideoInfo(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect);
    bool GetAudioInfo(int32_t *sampleFormat, int64_t *channelLayout, int32_t *channels, int32_t *sampleRate);
    void GetBufferedBytes(int64_t *video, int64_t *audio);
    bool HasEnoughPackets();
    bool IsEndOfStream() const { return m_endOfInput; }
    bool IsBufferEmpty();
    int GetAudioStreamIndex() const { return m_audioIndex; }
    int GetVideoStreamIndex() const { return m_videoIndex; }
    bool GetFileInfo(FILE_INFO *info);
    // Duration in microseconds as the input reports it; AV_NOPTS_VALUE when none.
    int64_t inputDuration() const;
    AVFormatContext *input() const { return m_input; }

    void setLoopCount(int count) { m_loopCount = count; }
    // The part of the media each pass reads, in us from the stream's start: packets from the out
    // point on are left out and a looping input goes back to the in point. out <= in: the whole
    // input. Not for inputs that seek by bytes.
    void setPassRange(int64_t inUs, int64_t outUs);
    bool hasPassRange() const { return m_rangeOutUs.load() > m_rangeInUs.load(); }
    int loopCount() const { return m_loopCount; }
    int64_t byteBudget() const { return m_byteBudget; }
    // Time-out of the last Open's blocking calls (seconds).
    int timeoutSeconds() const { return m_openTimeout; }
    int seekByBytes() const { return m_seekByBytes; }
    bool seekRequested() const { return m_seekRequest; }
    int64_t seekTarget() const { return m_seekTarget; }
    // Options the last Open passed to FFmpeg, "key=value" joined by '&' (for diagnostics).
    const std::string &openOptions() const { return m_openOptions; }

    static constexpr int64_t kMinByteBudget = 0x200000;
    static constexpr int64_t kMaxByteBudget = 64 * 1024 * 1024;
    // Byte budget for an input of the given bit rate (bit/s): ten seconds of data, at least 2 MiB
    // and at most 64 MiB.
    static int64_t budgetForBitRate(int64_t bitRate);

protected:
    int ThreadProc() override;

private:
    void reset();
    void startTimer();
    void stopTimer() { m_timerStart = 0; }
    bool streamHasEnoughPackets(int index, AVStream *stream, CQueue *queue) const;
    void pushEndOfStream(int32_t userValue);
    // The loop restart marker; its flush position carries the length of the pass that ended (us).
    void pushLoopFlush(int64_t passLengthUs);
    // Keeps the end (us from the stream's start) of the furthest packet of this pass.
    void notePacketEnd(const AVPacket *packet, const AVStream *stream);
    // True when the packet lies at or past the out point of the pass range (by its decode time).
    bool pastRangeEnd(const AVPacket *packet, const AVStream *stream) const;
    // Back to where a pass starts: the in point of the range, else the input's start.
    int seekToPassStart();
    // Where to seek for a target (µs on the input's time line): early enough for the sound
    // decoder's pre-roll, never before the input's start.
    int64_t prerolledSeekPoint(int64_t targetUs) const;
    // Length of the pass that ends now (us); at the out point when it was reached.
    int64_t endingPassUs(bool atOutPoint) const;
    void clearRangeEnds();
    void waitForContinue();
    static int readerInterrupt(void *opaque);

    std::atomic<bool> m_abort{false};
    std::atomic<int64_t> m_timerStart{0};
    std::string m_fileName;
    SDL_cond *m_continue = nullptr;
    SDL_mutex *m_continueLock = nullptr;
    AVFormatContext *m_input = nullptr;
    int m_videoIndex = -1;
    AVStream *m_videoStream = nullptr;
    int m_audioIndex = -1;
    AVStream *m_audioStream = nullptr;
    CVideoDecoder *m_videoDecoder = nullptr;
    CAudioDecoder *m_audioDecoder = nullptr;
    CQueue *m_videoQueue = nullptr;
    CQueue *m_audioQueue = nullptr;
    int m_seekByBytes = -1;
    std::atomic<bool> m_seekRequest{false};
    // Written by RequestSeek on the caller's thread, read by the reader thread (also when it loops)
    std::atomic<int64_t> m_seekTarget{0};
    std::atomic<int> m_seekFlags{0};
    // The input's size in bytes, taken when it opens: a seek by bytes asks no FFmpeg context that
    // the reader thread is using
    int64_t m_inputBytes = -1;
    std::atomic<bool> m_endOfInput{false};
    std::atomic<int> m_loopCount{1};
    // End of the furthest packet read since the last loop restart or seek (us)
    int64_t m_passEndUs = 0;
    std::atomic<int64_t> m_rangeInUs{0};
    std::atomic<int64_t> m_rangeOutUs{0};
    // Streams whose packets reached the out point in this pass; all of them: the pass is read
    bool m_videoPastOut = false;
    bool m_audioPastOut = false;
    bool m_rangeRead = false;
    int64_t m_byteBudget = 0xA00000;
    int m_timeout = 5;
    std::atomic<bool> m_audioSwitchRequest{false};
    std::atomic<int> m_requestedAudioIndex{-1};
    std::string m_openOptions;
    int m_openTimeout = 5;
};
