#pragma once

#include "idispatch.h"

class IZorvaneRenderObject;
class IZorvaneFile;
class IZorvaneProgram;
class IZorvanePlaylist;
class IZorvaneRenderItem;
class IZorvaneRenderTarget;
class IZorvaneFrame;
class IZorvaneOutput;
class IZorvaneEffectInstance;
class IZorvaneAudioMixer;

// The engine facade, one per process (GetVideoPlayerInstance). Any host thread may call it; the
// engine queues what must run on its render thread. "Needs running": E_FAIL before SetAdapter
// succeeded and after the render thread ended. Results are S_OK unless stated.
class IVideoPlayerCOM : public IDispatch
{
public:
    // Master volume 0-100 of the loudspeakers; E_FAIL as GetVolume below.
    virtual HRESULT SetVolume(int32_t volume) = 0;
    // Captures render objects into a picture file. Needs running; E_FAIL on failure.
    virtual HRESULT Capture(IZorvaneRenderObject **objects, PointRect *rects, uint32_t count, uint32_t width,
                            uint32_t height, const char16_t *path) = 0;
    // Closes and releases every engine object; the engine keeps running. Needs running; waits.
    virtual HRESULT Close() = 0;
    virtual HRESULT SetMessageWindow(HWND window) = 0;
    // No effect.
    virtual HRESULT OnWindowSizeChange(int32_t a, int32_t b, int32_t c) = 0;
    virtual HRESULT GetAdapterCount(int32_t *count) = 0;
    // E_FAIL for a null record or an index outside 0..count-1. The caller frees the strings.
    virtual HRESULT GetAdapterInfo(int32_t index, ADAPTER_INFO *info) = 0;
    // Starts the engine: creates the renderer and the render thread. E_FAIL when the renderer
    // cannot start or a start-up already succeeded.
    virtual HRESULT SetAdapter(int32_t adapter) = 0;
    // E_FAIL for a null pointer.
    virtual HRESULT GetAdapter(int32_t *adapter) = 0;
    virtual HRESULT SetDeviceCount(int32_t count) = 0;
    virtual HRESULT SetAdapterForDevice(int32_t device, int32_t adapter) = 0;
    virtual HRESULT Reserved() = 0;
    // Hardware-decoding default of files created afterwards.
    virtual HRESULT SetHardwareDecoding(int32_t on) = 0;
    virtual HRESULT SetFPS(int32_t fps) = 0;
    virtual HRESULT SetDropFrame(int32_t on) = 0;
    // Needs running; waits; E_FAIL for null or when the renderer refuses.
    virtual HRESULT GetAntiAliasMax(int32_t *level) = 0;
    // Needs running; queued.
    virtual HRESULT SetAntiAlias(int32_t level) = 0;
    // E_FAIL for null or when no renderer exists.
    virtual HRESULT GetAntiAlias(int32_t *level) = 0;
    // Create operations: needs running (except CreateFrame); E_FAIL for a null out pointer. The
    // object is handed out at once; the engine lists it from its next frame.
    virtual HRESULT CreateFileW(IZorvaneFile **file) = 0;
    // Remove operations: needs running; E_FAIL for null or (on the render thread) when absent.
    virtual HRESULT RemoveFile(IZorvaneFile *file) = 0;
    virtual HRESULT CreateProgram(IZorvaneProgram **program) = 0;
    virtual HRESULT RemoveProgram(IZorvaneProgram *program) = 0;
    // Moves a program to a drawing position (0 is drawn first). Queued.
    virtual HRESULT ProgramSetLayer(IZorvaneProgram *program, int32_t destIndex) = 0;
    // Waits; leaves *index untouched when the program is not listed.
    virtual HRESULT ProgramGetLayer(IZorvaneProgram *program, int32_t *index) = 0;
    virtual HRESULT CreatePlayList(IZorvanePlaylist **playlist) = 0;
    virtual HRESULT RemovePlayList(IZorvanePlaylist *playlist) = 0;
    virtual HRESULT CreateRenderItem(IZorvaneRenderItem **item) = 0;
    virtual HRESULT RemoveRenderItem(IZorvaneRenderItem *item) = 0;
    virtual HRESULT CreateRenderTarget(IZorvaneRenderTarget **target) = 0;
    // S_OK also for a target the engine does not hold.
    virtual HRESULT RemoveRenderTarget(IZorvaneRenderTarget *target) = 0;
    // A frame owned by the caller alone; works without a running engine.
    virtual HRESULT CreateFrame(IZorvaneFrame **frame) = 0;
    // Not offered: E_NOTIMPL; the frame stays alive until its owner releases it.
    virtual HRESULT RemoveFrame(IZorvaneFrame *frame) = 0;
    // Redraw at the next frame.
    virtual HRESULT InvalidateRender() = 0;
    virtual HRESULT CreateOutput2(IZorvaneOutput **output) = 0;
    virtual HRESULT RemoveOutput2(IZorvaneOutput *output) = 0;
    // Opens a listening stream output on a local address; S_OK, or S_FALSE when it could not.
    virtual HRESULT CreateOutput(BSTR *address, BSTR *url) = 0;
    virtual HRESULT RemoveOutput(BSTR *url) = 0;
    virtual HRESULT CreateEffectInstance(const char16_t *effectName, IZorvaneEffectInstance **instance) = 0;
    virtual HRESULT RemoveEffectInstance(IZorvaneEffectInstance *instance) = 0;
    virtual HRESULT SetClockServer(const char *address, int32_t port) = 0;
    // -1 stand-alone, 0 master host, 1 member host.
    virtual HRESULT SetRunMode(int32_t mode) = 0;
    // Network-clock mode change, carried out on the render thread.
    virtual HRESULT SetClockRunMode(int32_t mode, const char *address, int32_t port) = 0;
    virtual HRESULT SetClockSource(int32_t source) = 0;
    // Engine clock time in ms.
    virtual HRESULT GetClockTime(int64_t *time) = 0;
    // Engine time of the frame being rendered.
    virtual HRESULT GetRenderClock(int64_t *time) = 0;
    // Middle of the frame slot framesAhead slots after the current one. E_FAIL while the frame
    // rate is not positive (then *time is the clock time).
    virtual HRESULT GetAlignedFrameTime(uint16_t framesAhead, int64_t *time) = 0;
    virtual HRESULT IsClockSynced(int32_t *synced) = 0;
    virtual HRESULT SetReservedFlag(int32_t flag) = 0;
    // E_FAIL in run mode 0.
    virtual HRESULT SetBaseTime(int64_t time) = 0;
    virtual HRESULT GetBaseTime(int64_t *time) = 0;
    virtual HRESULT SetCorrectClock(int32_t on) = 0;
    virtual HRESULT SetClockLog(int32_t on) = 0;
    // E_FAIL while a batch is open or a closed one has not been applied yet.
    virtual HRESULT BeginUpdate() = 0;
    // E_FAIL when no batch is open; the next frame applies the batch.
    virtual HRESULT EndUpdate() = 0;
    virtual HRESULT StartEncode(tagEncodeType type) = 0;
    virtual HRESULT CancelEncode() = 0;
    virtual HRESULT SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index) = 0;
    // -1 and E_FAIL when the item is not in that list.
    virtual HRESULT GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) = 0;
    // Not AddRef'ed; null when there is none.
    virtual HRESULT GetAudioMixer(IZorvaneAudioMixer **mixer) = 0;
    virtual HRESULT StartHibernation(intptr_t a, intptr_t b, intptr_t c) = 0;
    virtual HRESULT CancelHibernation(intptr_t a, intptr_t b, intptr_t c) = 0;
    virtual HRESULT SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index) = 0;
    // -1 and E_FAIL when the item is not in that list.
    virtual HRESULT GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) = 0;
    // Needs running; waits; E_FAIL when the device could not be reset.
    virtual HRESULT SetVerticalSync(int32_t on) = 0;
    // Renderer kind for the coming start-up (0 and 2 are offered).
    virtual HRESULT SetRenderEngine(int32_t engine) = 0;
    virtual HRESULT EnableDecode(int32_t on) = 0;
    virtual HRESULT EnableRender(int32_t on) = 0;
    // The last status dump (freed by the caller) and a request for a fresh one.
    virtual HRESULT GetRenderStatus(BSTR *text) = 0;
    virtual HRESULT CreateNdiOutput(IZorvaneOutput **output) = 0;
    virtual HRESULT RemoveNdiOutput(IZorvaneOutput *output) = 0;
    // A magnitude below 0.01 switches the correction off and keeps the previous target.
    virtual HRESULT SetCorrectFPS(float fps) = 0;
    virtual HRESULT SetRenderOptimizeOff(int32_t off) = 0;
    virtual HRESULT EnableThreeTexDrawYUV(int32_t on) = 0;
    virtual HRESULT SetPresentOnlyOnChange(int32_t on) = 0;
    // Master volume of the loudspeakers (0-100) and its mute, on the machine's sound mixer.
    // E_FAIL, with the reason in the engine log, when there is no mixer, no loudspeaker control
    // (or no mute switch), or the control refuses; E_POINTER for a null out pointer. Any thread.
    // E_NOTIMPL unless the engine implements it (hosts' stand-ins need not).
    virtual HRESULT GetVolume(int32_t *) { return E_NOTIMPL; }
    virtual HRESULT SetMute(int32_t) { return E_NOTIMPL; }
    virtual HRESULT GetMute(int32_t *) { return E_NOTIMPL; }
    // The network clock's group key (UTF-8; null or empty: datagrams carry no tag); a changed key
    // restarts the clock's worker. Any thread; 0.
    virtual HRESULT SetClockGroupKey(const char *key) = 0;

protected:
    ~IVideoPlayerCOM() = default;
};
