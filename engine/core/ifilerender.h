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
// render thread. AddRef and Release work on the object's own count. Render thread unless stated.
class IFileRender
{
public:
    // One more reference; the new count. Any thread.
    virtual uint32_t AddRef() = 0;
    // One reference less, freeing the object at 0; the new count. Any thread.
    virtual uint32_t Release() = 0;
    // Ignored by files; a playlist hands it to its entries.
    virtual void SetFlag(bool flag) = 0;
    // The renderer drawn with and the mixer the sound goes to (null: none), before the open.
    virtual void SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer) = 0;
    // Where state changes and messages are reported (null: nowhere).
    virtual void SetCallback(IVideoPlayerCallback *callback) = 0;
    // False: public operations from other threads answer at once without effect. Any thread.
    virtual void SetAcceptCalls(bool accept) = 0;
    // Whether such calls are taken. Any thread.
    virtual bool GetAcceptCalls() = 0;
    // Writes whether calls were queued, then runs them.
    virtual void RunPendingCalls(bool *hadCalls) = 0;
    // Advances the object to the program time for an item (or none; programTime -1: no program
    // drives it); *redraw when the item must be drawn again.
    virtual void Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                        const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod) = 0;
    // Draws the current picture for the item into the current render target (time -1: the
    // picture due now; parentItem: the item of a program the draw goes through; target: the
    // target drawn into, when known). False when nothing was drawn.
    virtual bool Draw(IZorvaneRenderItem *, int64_t, const RenderItemProperties *, CRenderTarget *) { return false; }
    // The frame is finished: the next Update starts a new frame.
    virtual void EndFrame() = 0;
    // Pictures prepared per second, 0 when none.
    virtual float GetFileFPS() { return 0.0f; }
    // The render device is gone: textures are dropped; true when the object took note.
    virtual bool OnDeviceLost() = 0;
    // The render device is back: textures are made again; true when the object is ready.
    virtual bool OnDeviceReset() = 0;
    // The path names a local file (not a device, network address or live source).
    virtual bool IsLocalFile() { return false; }
    // Sound and no picture.
    virtual bool IsAudioOnly() { return false; }
    // The last seek has settled (renderers have data again), or the object cannot be seeking.
    virtual bool IsSeekDone() { return true; }
    // A seek was started and has not completed yet.
    virtual bool IsSeeking() { return false; }
    // The volume the program set (0..100), 0 for objects without sound.
    virtual void GetProgramVolume(int32_t *volume)
    {
        if (volume)
            *volume = 0;
    }
    // Volume set by the program (0..100); any thread (queued off the render thread).
    virtual void SetAudioVolume(int32_t) {}
    // Whether the sound plays; switched on and off without reopening.
    virtual bool IsAudioEnabled() { return true; }
    virtual void SetAudioEnabled(bool) {}
    // Whether the picture is decoded and drawn; switched on and off without reopening.
    virtual bool IsVideoEnabled() { return true; }
    virtual void SetVideoEnabled(bool) {}
    // Length on the program timeline of the play property in force.
    virtual void GetPlayLength(int64_t *length)
    {
        if (length)
            *length = 0;
    }
    // An encoding starts (mode 1: every frame needs a decoded picture) / ends.
    virtual void BeginEncode(int32_t, int64_t) {}
    virtual void EndEncode() {}
    // Both clocks move back by delta.
    virtual void ShiftClocks(int64_t delta) = 0;
    // Once a second.
    virtual void UpdateFPS() = 0;
    // Takes effect at the next open; false: the object only probes its media.
    virtual void EnableDecode(bool on) = 0;
    // False: the object decodes but draws nothing.
    virtual void EnableRender(bool on) = 0;

protected:
    ~IFileRender() = default;
};
