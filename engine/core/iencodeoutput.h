#pragma once

#include "reelboxtypes.h"

#include <cstddef>
#include <cstdint>

class IZorvaneRenderObject;

// The settings of an encoder or stream output that the frame cycle reads.
struct EncodeOutputSettings
{
    static constexpr int32_t kMaxInputs = 32;
    int32_t width = 0;
    int32_t height = 0;
    double fps = 0.0;
    // The media whose picture times stamp the frames and whose play-out bounds a run; or none.
    IZorvaneRenderObject *referFile = nullptr;
    // Length of a run in ms; 0 = until cancelled.
    int32_t durationMs = 0;
    int32_t inputCount = 0;
    IZorvaneRenderObject *inputs[kMaxInputs] = {};
    PointRect inputRects[kMaxInputs] = {};
};

// What the engine's frame cycle reads and calls on an encoder or stream output. Render thread,
// except the frame queue and free-texture list, which the output's own thread shares under the
// output's lock.
class IEncodeOutput
{
public:
    // Started and not stopped.
    virtual bool IsOutputRunning() = 0;
    // The texture frames are composed into, with its recorded size (0 when none).
    virtual int64_t RenderTexture(int32_t *width, int32_t *height) = 0;
    // Records the texture frames are composed into and its size.
    virtual void SetRenderTexture(int64_t texture, int32_t width, int32_t height) = 0;
    // The settings in force (taken over by ApplyPendingSettings).
    virtual const EncodeOutputSettings &EncodeSettings() = 0;
    // Time stamp of the last frame slot taken (ms); 0 = none yet.
    virtual int64_t LastFrameTime() = 0;
    // Records the time stamp of the frame slot just taken.
    virtual void SetLastFrameTime(int64_t time) = 0;
    // A texture the output gave back after reading it; 0 when there is none.
    virtual int64_t TakeFreeTexture() = 0;
    // Frames handed over and not yet read by the output's thread.
    virtual size_t QueuedFrameCount() = 0;
    // Hands a frame (a texture prepared for reading) to the output's thread.
    virtual void QueueFrame(int64_t texture, int64_t pts) = 0;
    // Takes over settings changed since the last call; true when something changed.
    virtual bool ApplyPendingSettings() = 0;
    // 0 when the output opened; an error code otherwise (then it does not run).
    virtual HRESULT StartOutput() = 0;
    // Stops the output's thread and closes the stream; S_OK also when it was not running.
    virtual HRESULT StopOutput() = 0;

protected:
    ~IEncodeOutput() = default;
};
