#pragma once

#include "cobjectlogger.h"
#include "cthread.h"

#include <atomic>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SDL_cond;
class CQueue;

// Decodes the audio packets of one stream (packet queue "AudioDecoderInput") into frames for the
// render queue ("AudioRenderInput") on its thread "CAudioDecoder". A stream-switch marker reopens
// the codec on another audio stream of the same input.
class CAudioDecoder : public CThread, public CObjectLogger
{
public:
    CAudioDecoder();
    ~CAudioDecoder() override;

    bool Open(AVFormatContext *input, int streamIndex, SDL_cond *continueCondition);
    // A new codec context for another stream of the input, or null.
    AVCodecContext *OpenStreamCodec(AVFormatContext *input, int streamIndex);
    bool IsOpened() const { return m_opened; }
    void Close();
    void Play();
    void Pause();
    // Until the next flush marker nothing is decoded or output; then frames ending before the
    // target are dropped.
    void Seek(int64_t ms);
    int64_t GetCurrentPosition() const { return m_position; }
    CQueue *GetInputQueue() { return m_packetQueue; }
    CQueue *GetOutputQueue() { return m_outputQueue; }
    void SetOutputQueue(CQueue *queue) { m_outputQueue = queue; }
    int streamIndex() const { return m_streamIndex; }

protected:
    int ThreadProc() override;

private:
    void reset();
    // Opens a codec context on the stream; the start-pts rule is applied to startPts/startTb.
    AVCodecContext *openCodec(AVFormatContext *input, int streamIndex, bool forSwitch);
    void receiveFrames(AVFrame *frame);
    void switchStream(int streamIndex);

    AVPacket *m_pendingPacket = nullptr;
    // Draining the codec at a loop restart: its end is not the stream's
    bool m_drainingPass = false;
    bool m_pending = false;
    SDL_cond *m_continue = nullptr;
    int64_t m_startPts = 0;
    AVRational m_startPtsTb{0, 1};
    int64_t m_nextPts = 0;
    AVRational m_nextPtsTb{0, 1};
    AVCodecContext *m_codec = nullptr;
    AVFormatContext *m_input = nullptr;
    AVStream *m_stream = nullptr;
    std::atomic<int> m_streamIndex{-1};
    CQueue *m_packetQueue = nullptr;
    CQueue *m_outputQueue = nullptr;
    std::atomic<int64_t> m_position{0};
    std::atomic<bool> m_discarding{false};
    std::atomic<int64_t> m_seekTarget{INT64_MIN};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_opened{false};
};
