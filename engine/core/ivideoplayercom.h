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
    // Window that receives the engine's window messages; kept only. Any thread.
    virtual HRESULT SetMessageWindow(HWND window) = 0;
    // No effect.
    virtual HRESULT OnWindowSizeChange(int32_t a, int32_t b, int32_t c) = 0;
    // Number of graphics adapters the renderer offers (null ignored). Any thread.
    virtual HRESULT GetAdapterCount(int32_t *count) = 0;
    // E_FAIL for a null record or an index outside 0..count-1. The caller frees the strings.
    virtual HRESULT GetAdapterInfo(int32_t index, ADAPTER_INFO *info) = 0;
    // Starts the engine: creates the renderer and the render thread and waits until the thread
    // runs, however long its initialisation takes. E_FAIL when the renderer cannot start (after
    // about a second of retries) or a start-up already succeeded.
    virtual HRESULT SetAdapter(int32_t adapter) = 0;
    // E_FAIL for a null pointer.
    virtual HRESULT GetAdapter(int32_t *adapter) = 0;
    // No effect (one device serves every target).
    virtual HRESULT SetDeviceCount(int32_t count) = 0;
    // No effect (one device serves every target).
    virtual HRESULT SetAdapterForDevice(int32_t device, int32_t adapter) = 0;
    // No effect.
    virtual HRESULT Reserved() = 0;
    // Hardware-decoding default of files created afterwards.
    virtual HRESULT SetHardwareDecoding(int32_t on) = 0;
    // Frame rate the render thread paces at while vertical sync is off (and the rate the frame clock corrects
    // to). Any thread.
    virtual HRESULT SetFPS(int32_t fps) = 0;
    // Lets video renderers drop late frames (on by default). Any thread.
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
    // A new program (IZorvaneProgram); as CreateFileW.
    virtual HRESULT CreateProgram(IZorvaneProgram **program) = 0;
    // Takes the program out of the engine and releases the engine's reference; as RemoveFile.
    virtual HRESULT RemoveProgram(IZorvaneProgram *program) = 0;
    // Moves a program to a drawing position (0 is drawn first). Queued.
    virtual HRESULT ProgramSetLayer(IZorvaneProgram *program, int32_t destIndex) = 0;
    // Waits; leaves *index untouched when the program is not listed.
    virtual HRESULT ProgramGetLayer(IZorvaneProgram *program, int32_t *index) = 0;
    // A new playlist (IZorvanePlaylist); as CreateFileW.
    virtual HRESULT CreatePlayList(IZorvanePlaylist **playlist) = 0;
    // As RemoveFile, for a playlist.
    virtual HRESULT RemovePlayList(IZorvanePlaylist *playlist) = 0;
    // A new render item (IZorvaneRenderItem); as CreateFileW.
    virtual HRESULT CreateRenderItem(IZorvaneRenderItem **item) = 0;
    // As RemoveFile, for a render item.
    virtual HRESULT RemoveRenderItem(IZorvaneRenderItem *item) = 0;
    // A new render target (IZorvaneRenderTarget); as CreateFileW.
    virtual HRESULT CreateRenderTarget(IZorvaneRenderTarget **target) = 0;
    // S_OK also for a target the engine does not hold. A window's resources are released before
    // it returns; a canvas or real texture is dropped by the render thread in its next frame,
    // without the caller waiting for it.
    virtual HRESULT RemoveRenderTarget(IZorvaneRenderTarget *target) = 0;
    // A frame owned by the caller alone; works without a running engine.
    virtual HRESULT CreateFrame(IZorvaneFrame **frame) = 0;
    // Not offered: E_NOTIMPL; the frame stays alive until its owner releases it.
    virtual HRESULT RemoveFrame(IZorvaneFrame *frame) = 0;
    // Redraw at the next frame.
    virtual HRESULT InvalidateRender() = 0;
    // A new encoder or stream output (IZorvaneOutput) fed by a target capture the engine lists and by the audio
    // mixer; as CreateFileW. CreateOutput of the kind "encoder".
    virtual HRESULT CreateOutput2(IZorvaneOutput **output) = 0;
    // As RemoveFile, for an encoder or stream output, but queued: S_OK off the render thread.
    virtual HRESULT RemoveOutput2(IZorvaneOutput *output) = 0;
    // Opens a listening stream output on a local address; S_OK, or S_FALSE when it could not.
    virtual HRESULT CreateOutput(BSTR *address, BSTR *url) = 0;
    // Closes the listening stream output opened under *url. Needs running; waits; E_FAIL for null.
    virtual HRESULT RemoveOutput(BSTR *url) = 0;
    // A new instance of the named shader effect (IZorvaneEffectInstance); as CreateFileW.
    virtual HRESULT CreateEffectInstance(const char16_t *effectName, IZorvaneEffectInstance **instance) = 0;
    // As RemoveFile, for an effect instance.
    virtual HRESULT RemoveEffectInstance(IZorvaneEffectInstance *instance) = 0;
    // Address and port of the network clock's master host. Any thread.
    virtual HRESULT SetClockServer(const char *address, int32_t port) = 0;
    // -1 stand-alone, 0 master host, 1 member host.
    virtual HRESULT SetRunMode(int32_t mode) = 0;
    // Network-clock mode change, carried out on the render thread.
    virtual HRESULT SetClockRunMode(int32_t mode, const char *address, int32_t port) = 0;
    // 0 the local clock, otherwise the network clock; only a synced network clock counts as synced. Any thread.
    virtual HRESULT SetClockSource(int32_t source) = 0;
    // Engine clock time in ms.
    virtual HRESULT GetClockTime(int64_t *time) = 0;
    // Engine time of the frame being rendered.
    virtual HRESULT GetRenderClock(int64_t *time) = 0;
    // Middle of the frame slot framesAhead slots after the current one. E_FAIL while the frame
    // rate is not positive (then *time is the clock time).
    virtual HRESULT GetAlignedFrameTime(uint16_t framesAhead, int64_t *time) = 0;
    // 1 when the network clock is synced to its master; E_POINTER for null. Any thread.
    virtual HRESULT IsClockSynced(int32_t *synced) = 0;
    // No effect.
    virtual HRESULT SetReservedFlag(int32_t flag) = 0;
    // E_FAIL in run mode 0.
    virtual HRESULT SetBaseTime(int64_t time) = 0;
    // The shared base time of grouped hosts; E_POINTER for null. Any thread.
    virtual HRESULT GetBaseTime(int64_t *time) = 0;
    // Grouped hosts with vertical sync put their frames on the grid of the shared base time. Any thread.
    virtual HRESULT SetCorrectClock(int32_t on) = 0;
    // Writes the frame clock's log (timing of every frame) while on. Any thread.
    virtual HRESULT SetClockLog(int32_t on) = 0;
    // E_FAIL while a batch is open or a closed one has not been applied yet.
    virtual HRESULT BeginUpdate() = 0;
    // E_FAIL when no batch is open; the next frame applies the batch.
    virtual HRESULT EndUpdate() = 0;
    // Starts encoding into the one listed output: ET_REALTIME alongside the display, ET_OFFLINE as fast as the
    // render thread can. Needs running; waits; E_FAIL while an encoding runs or unless exactly one output is
    // listed.
    virtual HRESULT StartEncode(tagEncodeType type) = 0;
    // Ends a running encoding. Needs running; waits.
    virtual HRESULT CancelEncode() = 0;
    // Moves an item of the program-to-canvas list to a drawing position (0 first). Needs running; queued.
    virtual HRESULT SetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t index) = 0;
    // -1 and E_FAIL when the item is not in that list.
    virtual HRESULT GetProgToCanvasRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) = 0;
    // Not AddRef'ed; null when there is none.
    virtual HRESULT GetAudioMixer(IZorvaneAudioMixer **mixer) = 0;
    // Logged only; the arguments are not used.
    virtual HRESULT StartHibernation(intptr_t a, intptr_t b, intptr_t c) = 0;
    // Logged only; the arguments are not used.
    virtual HRESULT CancelHibernation(intptr_t a, intptr_t b, intptr_t c) = 0;
    // As SetProgToCanvasRenderItemLayer for the canvas-to-window list.
    virtual HRESULT SetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t index) = 0;
    // -1 and E_FAIL when the item is not in that list.
    virtual HRESULT GetCanvasToWinRenderItemLayer(IZorvaneRenderItem *item, int32_t *index) = 0;
    // Needs running; waits; E_FAIL when the device could not be reset.
    virtual HRESULT SetVerticalSync(int32_t on) = 0;
    // Renderer kind for the coming start-up (0 and 2 are offered).
    virtual HRESULT SetRenderEngine(int32_t engine) = 0;
    // Every program's media decode (on) or stop decoding (off). Needs running; queued.
    virtual HRESULT EnableDecode(int32_t on) = 0;
    // Every program's media draw (on) or are skipped (off). Needs running; queued.
    virtual HRESULT EnableRender(int32_t on) = 0;
    // The last status dump (freed by the caller) and a request for a fresh one.
    virtual HRESULT GetRenderStatus(BSTR *text) = 0;
    // A new NDI sender (IZorvaneOutput) owned by the caller alone; the engine lists only its target capture. As
    // CreateFileW. CreateOutput of the kind "ndi".
    virtual HRESULT CreateNdiOutput(IZorvaneOutput **output) = 0;
    // Drops the engine's capture of an NDI sender; as RemoveFile, but waits.
    virtual HRESULT RemoveNdiOutput(IZorvaneOutput *output) = 0;
    // A magnitude below 0.01 switches the correction off and keeps the previous target.
    virtual HRESULT SetCorrectFPS(float fps) = 0;
    // Keeps a copy of every window's picture so a frame without changes can present it again. Any thread.
    virtual HRESULT SetRenderOptimizeOff(int32_t off) = 0;
    // Draws planar YUV video from three textures instead of a packed one. Queued off the render thread.
    virtual HRESULT EnableThreeTexDrawYUV(int32_t on) = 0;
    // A stand-alone engine presents its windows only when a frame changed. Any thread.
    virtual HRESULT SetPresentOnlyOnChange(int32_t on) = 0;
    // Master volume of the loudspeakers (0-100) and its mute, on the machine's sound mixer.
    // E_FAIL, with the reason in the engine log, when there is no mixer, no loudspeaker control
    // (or no mute switch), or the control refuses; E_POINTER for a null out pointer. Any thread.
    // E_NOTIMPL unless the engine implements it (hosts' stand-ins need not).
    virtual HRESULT GetVolume(int32_t *) { return E_NOTIMPL; }
    // Mute of the loudspeakers; results and thread as GetVolume.
    virtual HRESULT SetMute(int32_t) { return E_NOTIMPL; }
    // The loudspeakers' mute; results and thread as GetVolume.
    virtual HRESULT GetMute(int32_t *) { return E_NOTIMPL; }
    // The network clock's group key (UTF-8; null or empty: datagrams carry no tag); a changed key
    // restarts the clock's worker. Any thread; 0.
    virtual HRESULT SetClockGroupKey(const char *key) = 0;
    // A new output of a registered kind ("encoder", "ndi", or one an engine build registers with
    // COutputRegistry), fed by a target capture the engine lists. As CreateFileW; E_FAIL for a kind
    // nobody registered. E_NOTIMPL unless the engine implements it (hosts' stand-ins need not).
    virtual HRESULT CreateOutput(const char *kind, IZorvaneOutput **output) { return E_NOTIMPL; }
    // Takes an output of any kind out of the engine and lets go of what the engine holds of it.
    // Needs running; waits; E_FAIL for null or when the engine does not list it. E_NOTIMPL as above.
    virtual HRESULT RemoveOutput(IZorvaneOutput *output) { return E_NOTIMPL; }

protected:
    ~IVideoPlayerCOM() = default;
};
