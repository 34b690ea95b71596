#pragma once

#include "reelboxtypes.h"

#include <memory>

class CRenderTarget;
class IVideoRender;
class IVideoPlayerCallback;
class IZorvaneRenderItem;
class IZorvaneAudioMixer;
struct RenderItemProperties;

// How the engine, its programs and playlists drive a media object (file or playlist) on the
// render thread. AddRef and Release work on the object's own count.
class IFileRender
{
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual void SetFlag(bool flag) = 0;
    virtual void SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer) = 0;
    virtual void SetCallback(IVideoPlayerCallback *callback) = 0;
    // False: public operations from other threads answer at once without effect.
    virtual void SetAcceptCalls(bool accept) = 0;
    virtual bool GetAcceptCalls() = 0;
    // Writes whether calls were queued, then runs them.
    virtual void RunPendingCalls(bool *hadCalls) = 0;
    // Advances the object to the render clock for an item (or none); *redraw when the item must
    // be drawn again.
    virtual void Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                        const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod) = 0;
    virtual void EndFrame() = 0;
    virtual bool OnDeviceLost() = 0;
    virtual bool OnDeviceReset() = 0;
    // Both clocks move back by delta.
    virtual void ShiftClocks(int64_t delta) = 0;
    virtual void UpdateFPS() = 0;
    virtual void EnableDecode(bool on) = 0;
    virtual void EnableRender(bool on) = 0;
    // Draws the current picture for the item into the current render target (time -1: the
    // picture due now; parentItem: the item of a program the draw goes through; target: the
    // target drawn into, when known). False when nothing was drawn.
    virtual bool Draw(IZorvaneRenderItem *, int64_t, const RenderItemProperties *, CRenderTarget *) { return false; }
    // The media's frame rate, 0 when it has none.
    virtual float GetFileFPS() { return 0.0f; }

protected:
    ~IFileRender() = default;
};
