#pragma once

#include "cunknownimpl.h"
#include "ccriticaldata.h"
#include "iengineoutput.h"
#include "engine/playback/iaudioencodesink.h"
#include "engine/render/encodestreamentry.h"
#include "engine/render/ioutputaudiofeed.h"
#include "izorvaneoutput.h"
#include "engine/render/outputconfig.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;
struct SwsContext;
class CAudioMixer;
class CRenderTargetCapture;
class FFMuxer;
struct OutputServices;
class IVideoRender;

// Encoded output: pictures captured from the render thread and PCM from the audio mixer, encoded
// (H.264/H.265 and MP3) and written to an RTMP server (FLV, reconnecting), a TCP listener
// (MPEG-TS, one client at a time) or an MP4 file, chosen by the URL.
class COutput : public CUnknownImpl<IZorvaneOutput>, public CCriticalData, public IOutputAudioFeed,
                public IAudioEncodeSink, public IEngineOutput
{
public:
    static constexpr int32_t kMaxSize = 15360;
    // Captured pictures at most waiting for the worker.
    static constexpr size_t kMaxPendingFrames = 3;
    // MP4 recordings are written in fragments; the header waits for the first one, so its edit
    // lists can carry each encoder's leading delay.
    static constexpr const char *kFileMovFlags = "frag_keyframe+delay_moov+default_base_moof";

    explicit COutput(std::shared_ptr<IVideoRender> renderer = {});
    // As the engine makes it: its sound comes from the engine's mixer.
    explicit COutput(const OutputServices &services);
    ~COutput() override;

    HRESULT SetVideoInput(IZorvaneRenderObject *const *inputs, const PointRect *placements,
                          const PointRect *secondPlacements, uint32_t count) override;
    HRESULT SetAudioInput(IZorvaneMedia *media) override;
    HRESULT SetReferFile(IZorvaneMedia *media) override;
    HRESULT SetEncodeDuration(int32_t milliseconds) override;
    HRESULT SetVideoEncodeParam(int32_t codec, int32_t width, int32_t height, double frameRate,
                                int32_t bitRate) override;
    HRESULT SetVideoEncodeParamEx(int32_t codec, int32_t width, int32_t height, double frameRate, int32_t bitRate,
                                  int32_t quality) override;
    HRESULT SetAudioEncodeParam(int32_t codec, int32_t channels, int32_t bitsPerSample, int32_t sampleRate,
                                int32_t bitRate) override;
    HRESULT SetMuxFormat(const char16_t *name) override;
    HRESULT SetOutputUrl(const char16_t *url) override;
    HRESULT GetTcpUrl(const char16_t *host, BSTR *url) override;
    HRESULT SetAudioCaptureDeviceIndex(int32_t index) override;
    HRESULT Start() override;
    HRESULT Stop() override;
    HRESULT GetWriteResult() override { return m_writeResult.load(); }

    // Takes over pending settings (any thread); true when something changed.
    bool ApplyPending() override;

    // The engine's target capture composing the inputs for this output: takes over the caller's
    // reference. Its pictures are encoded besides those queued with queueCapturedFrame.
    void attachCapture(CRenderTargetCapture *capture) override;
    // Stops the output (its worker is joined), then hands the reference back; null when none is
    // attached.
    CRenderTargetCapture *detachCapture() override;
    CRenderTargetCapture *capture() const override { return m_capture.load(); }
    // The engine's list: pending settings each frame, the mixer let go when unlisted, and the
    // output its encoding runs write into.
    bool applyListedSettings() override { return ApplyPending(); }
    void unlisted() override { SetAudioMixer(nullptr); }
    COutput *encodeOutput() override { return this; }

    // Capture step (render thread).
    bool isRunning() const { return m_running.load(); }
    int64_t lastCaptureTime() const { return m_lastCaptureTime; }
    void setLastCaptureTime(int64_t ms) { m_lastCaptureTime = ms; }
    size_t pendingFrameCount();
    int64_t compositionTexture() const { return m_compositionTexture; }
    void setCompositionTexture(int64_t texture) { m_compositionTexture = texture; }
    void compositionSize(int32_t *width, int32_t *height) const;
    void setCompositionSize(int32_t width, int32_t height);
    // A recycled texture, or 0.
    int64_t takeFreeTexture();
    // The texture must already be read back to memory (IVideoRender::PrepareRead).
    void queueCapturedFrame(int64_t texture, int64_t timeMs);

    // Audio mixer side.
    int encodeAudioFrame(EncodeStreamEntry *entry, int64_t unused, AVFrame *frame, int64_t ptsSamples) override;
    int64_t lastVideoOutputTime() override;
    // The audio stream of the running output (null without one).
    EncodeStreamEntry *audioStreamEntry();
    // The mixer's hand-over: the block goes to the audio stream named by handle (freed here).
    void SendAudioSample(CMediaSample *sample, void *handle) override;
    int64_t GetVideoEncodeTime() override;

    // The engine's mixer that feeds the audio stream from Start to Stop; null detaches (taking a
    // registration back first).
    void SetAudioMixer(CAudioMixer *mixer);
    // Output registered with the mixer: 0 no, 1 as the encode output, 2 as a stream getter.
    int32_t mixerRegistration() const { return m_mixerRegistration.load(); }

    // The working settings (a copy, taken under the lock).
    OutputConfig workingConfig();
    // Encodes one BGRA picture captured at timeMs (the worker's step; public for the engine's
    // offline recording). False when it was dropped.
    bool encodeVideoFrame(const uint8_t *bgra, int32_t width, int32_t height, int64_t timeMs);
    // The muxer of the running output (null when idle).
    FFMuxer *muxer() const { return m_muxer.get(); }
    int32_t videoCodecInUse() const { return m_videoCodecInUse.load(); }

private:
    static void holdReferences(const OutputConfig &config);
    static void dropReferences(OutputConfig &config);
    void applyPendingConfig();
    // Hands the working inputs, size and rate to the attached capture.
    void forwardToCapture();
    int openPipeline();
    void teardown();
    // Stop's work, under m_stopLock: the capture disabled, the worker joined, the pipeline closed.
    void stopPipeline();
    void attachAudioSource(EncodeStreamEntry *entry, IZorvaneMedia *media);
    void registerWithMixer(const std::u16string &url, int32_t audioDevice);
    void unregisterFromMixer();
    void workerLoop();
    // Waits for the next captured picture: *pixels is the capture's copy or the renderer's
    // read-back of *held (0 for a capture's copy), which the caller gives back once it has
    // encoded it. False when stopping.
    bool waitForFrame(const uint8_t **pixels, int64_t *held, int64_t *timeMs, int32_t *width, int32_t *height);
    // A captured texture back into the free list for the render thread.
    void giveBackTexture(int64_t texture);

    std::shared_ptr<IVideoRender> m_renderer;
    std::atomic<CRenderTargetCapture *> m_capture{nullptr};
    std::mutex m_configLock; // guards m_working against the worker and the render thread
    OutputConfig m_pending;
    OutputConfig m_working;

    std::unique_ptr<FFMuxer> m_muxer;
    std::atomic<HRESULT> m_writeResult{E_FAIL};
    std::unique_ptr<EncodeStreamEntry> m_video;
    std::vector<std::unique_ptr<EncodeStreamEntry>> m_audio;
    std::mutex m_audioLock;

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::mutex m_stopLock;

    struct CapturedFrame
    {
        int64_t texture;
        int64_t timeMs;
    };
    std::mutex m_queueLock;
    std::condition_variable m_queueWake;
    std::deque<CapturedFrame> m_queue;
    std::mutex m_freeLock;
    std::deque<int64_t> m_freeTextures;
    int64_t m_compositionTexture = 0;
    std::atomic<int32_t> m_compositionWidth{0};
    std::atomic<int32_t> m_compositionHeight{0};
    int64_t m_lastCaptureTime = 0;

    std::vector<uint8_t> m_captureBuffer;
    SwsContext *m_scaler = nullptr;
    AVFrame *m_audioFrame = nullptr;
    AVFrame *m_scaledFrame = nullptr;
    int64_t m_outputTimeBase = 0;
    // Read by the audio mixer's threads
    std::atomic<int64_t> m_lastVideoOutputTime{0};
    std::string m_tcpUrl;
    std::mutex m_mixerLock;
    CAudioMixer *m_audioMixer = nullptr;
    void *m_mixerHandle = nullptr;
    std::atomic<int32_t> m_mixerRegistration{0};
    std::atomic<int32_t> m_videoCodecInUse{0};
};
