#pragma once

#include "cstreamdecoder.h"

#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVFrame;

// Decodes the video packets of one stream (packet queue "VideoDecoderInput") into frames for the
// render queue ("VideoRenderInput") on its thread "CVideoDecoder". With hardware decoding allowed
// the listed codecs decode through VA-API when a device exists, otherwise in software. Markers
// travel on in stream order: flushes reset it, end of stream drains it.
class CVideoDecoder : public CStreamDecoder
{
public:
    CVideoDecoder();
    ~CVideoDecoder() override;

    // Opens the codec of the input's stream. The output queue must be set first.
    bool Open(AVFormatContext *input, int streamIndex, SDL_cond *continueCondition);
    // Starts the decoder thread once.
    void Play();
    void Close();
    void OnDeviceLost();
    void OnDeviceReset();

    void SetOutputQueue(CQueue *queue);
    void SetHardwareDecoding(bool allowed) { m_hardwareAllowed = allowed; }
    bool hardwareInUse() const { return m_hardwareInUse; }
    // The compressed-texture format Hap frames pass through as (0: decoded to pixels).
    int textureFormat() const { return m_textureFormat; }
    bool deviceLost() const { return m_deviceLost; }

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

    // A loop restart marker held while the codec gives out the pass's last frames
    CMediaSample *m_wrapMarker = nullptr;
    std::atomic<bool> m_hardwareAllowed{false};
    std::atomic<bool> m_hardwareInUse{false};
    // Counted among the software decoders sharing the cores, with its worker threads
    bool m_sharesDecode = false;
    int m_decodeThreads = 1;
    std::atomic<bool> m_deviceLost{false};
    int m_textureFormat = 0;
    // FrameOrientation of the stream's display matrix
    int32_t m_orientation = 0;
    std::vector<uint8_t> m_texture;
    int64_t m_packetsSent = 0;
    int64_t m_framesReceived = 0;
};
