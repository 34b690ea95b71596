#pragma once

#include "cbaseobject.h"
#include "ccriticaldata.h"
#include "reelboxtypes.h"

#include <deque>
#include <memory>
#include <mutex>

class IVideoRender;
class IZorvaneRenderObject;

// A capture's settings, held pending and current; each holds references on its objects.
struct CaptureSettings
{
    static constexpr uint32_t kMaxInputs = 32;

    int32_t enabled = 0;
    IZorvaneRenderObject *inputs[kMaxInputs] = {};
    PointRect inputSourceRects[kMaxInputs] = {};
    PointRect inputDestinationRects[kMaxInputs] = {};
    int32_t inputCount = 0;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t captureFps = 1;
    IZorvaneRenderObject *ptsReferFile = nullptr;
};

// Turns up to 32 canvas regions into a stream of frames for a stream output: the render thread
// composes them at the capture rate into a texture, queues a copy with its time stamp, and the
// output's thread reads the queued frames into memory. Setters: any thread, under the guard.
class CRenderTargetCapture : public CCriticalData, public CBaseObject
{
public:
    // Frames waiting at most before the render thread skips a capture.
    static constexpr size_t kMaxQueuedFrames = 3;

    explicit CRenderTargetCapture(std::shared_ptr<IVideoRender> renderer = {});
    ~CRenderTargetCapture() override;

    HRESULT SetCaptureFPS(int32_t fps);
    // E_FAIL (previous inputs kept) unless all three arrays are given and count <= 32.
    HRESULT SetCaptureInput(IZorvaneRenderObject *const *inputs, const PointRect *sourceRects,
                            const PointRect *destinationRects, uint32_t count);
    HRESULT SetEnable(int32_t enable);
    HRESULT SetPtsReferFile(IZorvaneRenderObject *object);
    HRESULT SetTargetTextureSize(int32_t width, int32_t height);

    // Render thread.
    bool ApplyPending() override;
    const CaptureSettings &CurrentSettings() const { return m_current; }
    int64_t CaptureTexture() const { return m_captureTexture; }
    void SetCaptureTexture(int64_t texture) { m_captureTexture = texture; }
    int64_t LastCaptureTime() const { return m_lastCaptureTime; }
    void SetLastCaptureTime(int64_t time) { m_lastCaptureTime = time; }
    // Pacing at the capture rate on the render clock: true when a capture is due now (and then
    // counts it as taken).
    bool takeCaptureSlot(int64_t renderClock);
    void PushFrame(int64_t texture, int64_t pts);
    size_t QueuedFrameCount();
    // The oldest free texture, or 0.
    int64_t PopFreeTexture();

    // The output's thread: the oldest queued frame as 32-bit BGRA into buffer (capacity *size
    // bytes; *size gets the frame's byte size). False when nothing is queued, the buffer is
    // missing or too small (the frame is then dropped) or the read fails.
    bool ReadFrame(uint8_t *buffer, int32_t *size, int64_t *pts, int32_t *width, int32_t *height);

private:
    static void holdReferences(const CaptureSettings &settings);
    static void dropReferences(CaptureSettings &settings);

    std::shared_ptr<IVideoRender> m_renderer;
    CaptureSettings m_pending;
    CaptureSettings m_current;
    int64_t m_captureTexture = 0;
    int64_t m_lastCaptureTime = 0;
    struct QueuedFrame
    {
        int64_t texture;
        int64_t pts;
    };
    std::mutex m_queueLock;
    std::deque<QueuedFrame> m_frameQueue;
    std::mutex m_freeLock;
    std::deque<int64_t> m_freeTextures;
};
