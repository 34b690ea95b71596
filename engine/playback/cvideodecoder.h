#pragma once

#include "cobjectlogger.h"
#include "cthread.h"

#include <atomic>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SDL_cond;
class CMediaSample;
class CQueue;

// Decodes the video packets of one stream (packet queue "VideoDecoderInput") into frames for the
// render queue ("VideoRenderInput") on its thread "CVideoDecoder". With hardware decoding allowed
// the listed codecs decode through VA-API when a device exists, otherwise in software. Markers
// travel on in stream order: flushes reset it, end of stream drains it.
class CVideoDecoder : public CThread, public CObjectLogger
{
public:
    CVideoDecoder();
    ~CVideoDecoder() override;

    // Opens the codec of the input's stream. The output queue must be set first.
    bool Open(AVFormatContext *input, int streamIndex, SDL_cond *continueCondition);
    // Starts the decoder thread once.
    void Play();
    void Pause();
    // Frames are dropped until the next flush marker, and then those ending before the target.
    void Seek(int64_t ms);
    void Close();
    void OnDeviceLost();
    void OnDeviceReset();

    void SetOutputQueue(CQueue *queue);
    void SetHardwareDecoding(bool allowed) { m_hardwareAllowed = allowed; }
    CQueue *GetInputQueue() { return m_packetQueue; }
    CQueue *GetOutputQueue() { return m_outputQueue; }
    int64_t GetCurrentPosition() const { return m_position; }
    bool IsOpened() const { return m_opened; }
    bool hardwareInUse() const { return m_hardwareInUse; }
    // The compressed-texture format Hap frames pass through as (0: decoded to pixels).
    int textureFormat() const { return m_textureFormat; }
    bool deviceLost() const { return m_deviceLost; }
    int streamIndex() const { return m_streamIndex; }

    // Codecs that decode through VA-API when hardware decoding is allowed.
    static bool hardwareCodec(int codecId);

    // The system's own numbers of frames that carry compressed texture blocks.
    static constexpr int kTextureDxt1 = 65892;
    static constexpr int kTextureDxt5 = 65893;
    static constexpr int kTextureYcocgDxt5 = 65894;

protected:
    int ThreadProc() override;

private:
    void reset();
    // 1 a frame, 0 drained or a marker passed on, -1 stopped.
    int decodeVideoFrame(AVFrame *frame);
    void freeCodec();
    // Passes a flush marker on and restarts the frame timing.
    void pushFlushMarker(CMediaSample *sample);
    // A frame holding the packet's compressed texture; false for a malformed packet.
    bool textureFrame(const AVPacket *packet, AVFrame *frame);
    static AVPixelFormat vaapiGetFormat(AVCodecContext *context, const AVPixelFormat *formats);
    static void setupVaapi(AVCodecContext *context);

    AVPacket *m_pendingPacket = nullptr;
    bool m_pending = false;
    // A loop restart marker held while the codec gives out the pass's last frames
    CMediaSample *m_wrapMarker = nullptr;
    AVCodecContext *m_codec = nullptr;
    SDL_cond *m_continue = nullptr;
    int64_t m_startPts = 0;
    AVRational m_startPtsTb{0, 1};
    int64_t m_nextPts = 0;
    AVRational m_nextPtsTb{0, 1};
    AVFormatContext *m_input = nullptr;
    AVStream *m_stream = nullptr;
    int m_streamIndex = -1;
    CQueue *m_packetQueue = nullptr;
    CQueue *m_outputQueue = nullptr;
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_opened{false};
    std::atomic<int64_t> m_position{0};
    std::atomic<bool> m_discarding{false};
    std::atomic<int64_t> m_seekTarget{INT64_MIN};
    std::atomic<bool> m_hardwareAllowed{false};
    std::atomic<bool> m_hardwareInUse{false};
    std::atomic<bool> m_deviceLost{false};
    int m_textureFormat = 0;
    std::vector<uint8_t> m_texture;
    int64_t m_packetsSent = 0;
    int64_t m_framesReceived = 0;
};
