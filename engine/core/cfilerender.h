#pragma once

#include "cunknownimpl.h"
#include "cclock.h"
#include "cfileframestats.h"
#include "cfileframestep.h"
#include "cfileopening.h"
#include "cfilepicture.h"
#include "cfileplaycontrol.h"
#include "cfileplayer.h"
#include "cfilesound.h"
#include "cfilesourcespec.h"
#include "cfilesyncview.h"
#include "cfilethumbnails.h"
#include "cobjectlogger.h"
#include "cperformfunction.h"
#include "cthread.h"
#include "ifilerender.h"
#include "izorvanefile.h"
#include "engine/playback/playbacktypes.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CAudioRender;
class CBaseInputSource;
class CQueue;
class CVideoRender;
struct MediaSourceRequest;

// The engine's playable media object: one source (file, stream, device or picture source), its
// per-file video and audio renderers, two clocks and the play-state machine that follows the
// program timeline. Host calls are queued for the render thread; opening, closing and releasing
// the source run on the object's own thread "FileRender", which deletes the object at the end.
class CFileRender : public CUnknownImpl<IZorvaneFile, IFileRender>,
                    public CPerformFunction,
                    public CThread,
                    public CObjectLogger,
                    private CFilePlayer::Host,
                    private CFileOpening::Host,
                    private CFileFrameStep::Host,
                    private CFilePlayControl::Host
{
public:
    // Permission of the program showing the object: true when it may be open now.
    using CanOpenCallback = CFilePlayer::CanOpenCallback;

    CFileRender();
    ~CFileRender() override;

    // IZorvaneMedia
    HRESULT SetName(const char16_t *name) override;
    HRESULT Play(int64_t at) override { return m_control.Play(at); }
    HRESULT Pause(int64_t at) override { return m_control.Pause(at); }
    HRESULT Stop(int64_t at) override { return m_control.Stop(at); }
    HRESULT Open(int32_t async) override;
    HRESULT Close() override;
    HRESULT Seek(int64_t position, int64_t at) override { return m_control.Seek(position, at); }
    HRESULT GetCurrentPosition(int64_t *position) override { return m_control.GetCurrentPosition(position); }
    HRESULT GetDuration(int64_t *duration) override { return m_control.GetDuration(duration); }
    HRESULT GetPlayStatus(int32_t *status) override { return m_control.GetPlayStatus(status); }
    HRESULT GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect) override
    {
        return m_control.GetVideoInfo(width, height, sampleAspect);
    }
    HRESULT GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits) override
    {
        return m_control.GetAudioInfo(channels, sampleRate, bits);
    }
    HRESULT SetAudioProperty(AUDIO_PROPERTY property) override { return m_control.SetAudioProperty(property); }
    HRESULT SetHardwareDecoding(int32_t enable) override { return m_control.SetHardwareDecoding(enable); }
    HRESULT GetStatusText(BSTR *text) override { return m_control.GetStatusText(text); }
    HRESULT EnableStream(int32_t video, int32_t audio) override { return m_control.EnableStream(video, audio); }
    HRESULT AudioPropChangeByProgram(int32_t flag) override { return m_control.AudioPropChangeByProgram(flag); }
    HRESULT SetVideoPreviewMode(tagVideoPreviewMode mode) override { return m_control.SetVideoPreviewMode(mode); }
    HRESULT GetVideoPreviewMode(int32_t *mode) override { return m_control.GetVideoPreviewMode(mode); }
    HRESULT SetVideoRenderOption(int32_t option) override { return m_control.SetVideoRenderOption(option); }
    HRESULT IsLoaded(int32_t *loaded) override { return m_control.IsLoaded(loaded); }
    HRESULT GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state) override
    {
        return m_control.GetSyncInfo(clock, position, state);
    }
    HRESULT SetForceSyncInfo(int64_t clock, int64_t position, int32_t state) override
    {
        return m_control.SetForceSyncInfo(clock, position, state);
    }

    // IZorvaneFile
    HRESULT OpenFile(const char16_t *path) override;
    HRESULT OpenDevice(int32_t index, const char16_t *name) override;
    HRESULT OpenMemoryImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                            int32_t pushMode) override;
    HRESULT OpenMapImage(const char16_t *name, const char16_t *eventName, const char16_t *mapName,
                         HWND window) override;
    HRESULT OpenScreenCapture(const char16_t *name, HWND window, RECT rect, int32_t fps) override;
    HRESULT OpenScreenCapture2(const char16_t *name, int32_t monitorIndex, HWND window, RECT rect,
                               int32_t fps) override;
    HRESULT OpenSequenceFrames(const char16_t *path, int32_t fps) override;
    int32_t GetFullInfo(FILE_INFO *info) override { return m_control.GetFullInfo(info); }
    HRESULT SetStream(int32_t videoIndex, int32_t audioIndex) override
    {
        return m_control.SetStream(videoIndex, audioIndex);
    }
    HRESULT GetStream(int32_t *videoIndex, int32_t *audioIndex) override
    {
        return m_control.GetStream(videoIndex, audioIndex);
    }
    HRESULT SetRefcount(int32_t value) override { return m_control.SetRefcount(value); }
    HRESULT CheckOpened() override { return m_control.CheckOpened(); }
    HRESULT GetStartTime(int64_t *time) override { return m_control.GetStartTime(time); }
    HRESULT GetBufferedTime(int64_t *time) override { return m_control.GetBufferedTime(time); }
    HRESULT SetAlwaysOpen(int32_t flag) override { return m_control.SetAlwaysOpen(flag); }
    HRESULT SetRealThumbnailSize(int32_t width, int32_t height) override
    {
        return m_control.SetRealThumbnailSize(width, height);
    }
    HRESULT EnableRealThumbnail(int32_t enable) override { return m_control.EnableRealThumbnail(enable); }
    HRESULT GetThumbnailFrame(void *destination, int32_t value) override
    {
        return m_control.GetThumbnailFrame(destination, value);
    }
    HRESULT SetVideoPreviewPicPath(const char16_t *path) override { return m_control.SetVideoPreviewPicPath(path); }
    HRESULT OpenSpoutImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                           int32_t pushMode) override;

    // IFileRender
    void SetFlag(bool flag) override;
    void SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer) override;
    void SetCallback(IVideoPlayerCallback *callback) override;
    void SetAcceptCalls(bool accept) override;
    bool GetAcceptCalls() override;
    void RunPendingCalls(bool *hadCalls) override;
    void Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod) override
    {
        m_frame.Update(item, programTime, seeking, enabled, state, redraw, renderClock, framePeriod);
    }
    bool Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *parentItem,
              CRenderTarget *target) override
    {
        return m_frame.Draw(item, time, parentItem, target);
    }
    void EndFrame() override { m_frame.EndFrame(); }
    float GetFileFPS() override;
    bool OnDeviceLost() override;
    bool OnDeviceReset() override;
    bool IsLocalFile() override;
    bool IsAudioOnly() override;
    bool IsSeekDone() override;
    bool IsSeeking() override;
    void GetProgramVolume(int32_t *volume) override;
    void SetAudioVolume(int32_t volume) override;
    bool IsAudioEnabled() override;
    void SetAudioEnabled(bool on) override;
    bool IsVideoEnabled() override;
    void SetVideoEnabled(bool on) override;
    void GetPlayLength(int64_t *length) override;
    void BeginEncode(int32_t mode, int64_t duration) override;
    void EndEncode() override;
    void ShiftClocks(int64_t delta) override;
    void UpdateFPS() override;
    void EnableDecode(bool on) override;
    void EnableRender(bool on) override;

    // CPerformFunction: whether a queued call waits for a later frame.
    bool preFilter(const std::u16string &name) override;

    // Direct operations of the engine, programs and playlists (render thread unless stated).
    void setRenderThreadId(int32_t id) { m_renderThreadId = id; }
    int32_t renderThreadId() const { return m_renderThreadId.load(); }
    void setHardwareDecoding(int32_t on) { m_hardwareDecoding = on; }
    int32_t hardwareDecoding() const { return m_hardwareDecoding.load(); }
    // Built-in picture textures handed over by the engine (placeholder pictures).
    void setBuiltinPictures(int64_t openFailed, int64_t audioOnly, int64_t waterMark);
    int64_t builtinPicture(int index) const { return m_picture.builtin(index); }
    void setVideoRenderFlag(bool flag);
    void setCanOpenCallback(void *user, CanOpenCallback callback);
    int64_t currentVideoTime();
    // The open state when no open or close is in flight, else 0.
    int32_t openStateIfIdle() const;
    bool isCompleted() const { return m_player.completed(); }
    // Playing on its own timeline, a play of limited length whose position reaches its end at
    // this frame's render clock (before the frame's step completes it). Render thread.
    bool reachesEndNow() { return m_player.reachesEndNow(); }
    // Any thread: a copy of the name (path).
    HRESULT GetName(BSTR *name);
    // Binds the object's sound to a device (0x80000000: unbind); descriptor: 4096 bytes.
    HRESULT BindAudioDevice(int32_t device, const void *descriptor)
    {
        return m_control.BindAudioDevice(device, descriptor);
    }
    void SetVideoPreviewModeForPlayList(tagVideoPreviewMode mode, bool reopen)
    {
        m_control.SetVideoPreviewModeForPlayList(mode, reopen);
    }
    // Thumbnail pass of the engine.
    bool realThumbnailWanted() const { return m_thumbs.enabled(); }
    void wantedThumbnailSize(int32_t *width, int32_t *height) const { m_thumbs.wantedSize(width, height); }
    int64_t thumbnailTexture() const { return m_thumbs.texture(); }
    void setThumbnailTexture(int64_t texture, int32_t width, int32_t height)
    {
        m_thumbs.setTexture(texture, width, height);
    }
    void thumbnailTextureSize(int32_t *width, int32_t *height) const { m_thumbs.textureSize(width, height); }
    size_t queuedThumbnails() const { return m_thumbs.queued(); }
    void queueThumbnail(int64_t texture) { m_thumbs.queue(texture); }

    // Inspection (tests and status).
    int32_t openState() const { return m_openState.load(); }
    int32_t sourceKind() const { return m_opening.kind(); }
    int32_t sourceType() const { return m_opening.sourceType(); }
    int32_t expectedPlayStatus() const { return m_player.expectedStatus(); }
    bool audioOnlyFlag() const { return m_bAudioOnly; }
    int32_t loopIndex() const { return m_player.passes().index(); }
    int64_t loopOffset() const { return m_player.passes().offset(); }
    bool seekLoop() const { return m_player.passes().seekLoop(); }
    int32_t previewMode() const { return m_previewMode.load(); }
    const std::u16string &previewPicture() const { return m_thumbs.previewPicture(); }
    const std::u16string &defaultPreviewPicture() const { return m_thumbs.defaultPreviewPicture(); }
    int32_t asyncRefCount() const { return m_asyncRefCount.load(); }
    int64_t mediaDuration() const { return m_player.passes().mediaDuration(); }
    int64_t trueDuration() const { return m_player.passes().trueDuration(); }
    const PLAY_PROPERTY &playProperty() const { return m_player.property(); }
    CBaseInputSource *source() const { return m_opening.source(); }
    CVideoRender *videoRender() const { return &m_picture.render(); }
    CAudioRender *audioRender() const { return m_sound.render(); }

    // Extension tables (case-insensitive, end of the path).
    static bool hasPictureExtension(const std::u16string &path);
    static bool hasAudioExtension(const std::u16string &path);
    // False for device strings and network addresses.
    static bool isLocalPath(const std::u16string &path);

protected:
    int ThreadProc() override;
    // The last reference went: the object's thread closes the source, joins its threads and
    // deletes the object (at once when the thread never started).
    void lastReleased() override;

private:
    using OpenWait = CFileOpening::Wait;

    bool onRenderThread() const;
    bool onFileThread() const;
    void setPlayStatus(int32_t state, bool notify = true) { m_player.setStatus(state, notify); }
    void post(const char *name, std::function<void()> call, int64_t at = 0);
    // A call from another thread runs on the render thread at its time; S_FALSE while calls are
    // refused.
    HRESULT postToRender(const char *name, std::function<void()> call, int64_t at = 0);
    void postFile(const char *name, std::function<void()> call);
    void prepareOpen(int32_t kind);
    HRESULT requestOpen(const char *name, int32_t kind);
    // The opens of pictures fed from outside (memory and Spout pictures): size, live and push mode.
    HRESULT openFedPicture(const char *call, int32_t kind, const char16_t *name, int32_t width, int32_t height,
                           int32_t live, int32_t pushMode);
    HRESULT failLocalPath();
    int64_t renderClockNow() const;

    // Opening and closing (object thread after two hops).
    HRESULT OpenHelper(std::shared_ptr<OpenWait> wait);
    HRESULT CloseHelper(std::shared_ptr<OpenWait> wait, bool fault);
    HRESULT ReleaseHelper();
    void openAsync();

    // Play control (render thread).
    bool isLive() const { return m_opening.isLive(); }
    bool isOpened() const { return m_openState.load() == 2; }
    bool inFlight() const { return m_asyncRefCount.load() > 0; }
    bool hasAudio() const { return m_sound.active(); }
    bool hasVideo() const { return m_picture.active(); }
    bool isPicture() const { return m_opening.kind() == 2; }
    bool inPreviewMode() const { return m_previewMode.load() != 0; }
    int64_t playLength(const PLAY_PROPERTY &property) { return m_player.playLength(property); }
    void closeByTimeline();
    // What GetSyncInfo and GetCurrentPosition report, as the render thread sees it.
    CFileSyncView::View computeSyncView();
    void publishSyncView();
    void applyStreamSwitches();

    // CFilePlayer::Host
    CBaseInputSource *playSource() const override { return m_opening.source(); }
    int32_t playOpenState() const override { return m_openState.load(); }
    bool playInFlight() const override { return inFlight(); }
    bool playDecodes() const override { return m_bDecode.load(); }
    bool playAcceptsCalls() const override { return m_bAcceptCalls.load(); }
    bool playCloseRequested() const override { return m_closeRequested.load() != 0; }
    int32_t playSourceKind() const override { return m_opening.kind(); }
    int32_t playSourceType() const override { return m_opening.sourceType(); }
    bool playHasVideo() const override { return m_picture.active(); }
    bool playAudioOnly() const override { return m_bAudioOnly; }
    bool playPreviewing() const override { return inPreviewMode(); }
    std::u16string playPath() const override { return m_spec.path(); }
    IFileRender *playFile() override { return this; }
    void playOpenNow() override { OpenHelper(nullptr); }
    void playOpenAgain() override { openAsync(); }
    void playClose() override;
    void playCloseOnFault() override { CloseHelper(nullptr, true); }
    HRESULT playSeek(int64_t position, int64_t at) override { return Seek(position, at); }
    HRESULT playPosition(int64_t *position) override { return GetCurrentPosition(position); }

    // CFileOpening::Host
    void openingContext(CFileSourceSpec::Context *context) override;
    int32_t openingPreview() const override { return m_previewMode.load(); }
    bool openingDecodes() const override { return m_bDecode.load(); }
    bool openingRenders() const override { return m_bRender.load(); }
    void openingSetState(int32_t state) override { m_openState = state; }
    void openingWired() override { applyStreamSwitches(); }
    void openingOpened() override { SetAudioVolume(100); }
    void openingDone() override { --m_asyncRefCount; }
    void openingPost(const char *name, std::function<void()> call) override { post(name, std::move(call)); }
    bool openingAudioOnly() const override { return m_bAudioOnly; }
    void openingSetAudioOnly() override { m_bAudioOnly = true; }
    HRESULT openingRequest(const char *name, int32_t kind) override { return requestOpen(name, kind); }
    HRESULT openingRefused() override { return failLocalPath(); }

    // CFileFrameStep::Host
    int32_t frameOpenState() const override { return m_openState.load(); }
    bool frameInFlight() const override { return inFlight(); }
    bool frameOpened() const override { return isOpened(); }
    bool frameLive() const override { return isLive(); }
    bool frameDecodes() const override { return m_bDecode.load(); }
    int32_t frameAsyncCount() const override { return m_asyncRefCount.load(); }
    bool frameAudioEnabled() const override { return m_bAudioEnabled.load(); }
    bool frameAudioOnly() const override { return m_bAudioOnly; }
    bool framePreviewing() const override { return inPreviewMode(); }
    IVideoPlayerCallback *frameCallback() const override { return m_pCallback.load(); }
    int64_t frameRenderClock() const override { return renderClockNow(); }
    void framePublishSyncView() override { publishSyncView(); }

    // CFilePlayControl::Host
    bool controlOnRenderThread() const override { return onRenderThread(); }
    void controlPost(const char *name, std::function<void()> call) override { post(name, std::move(call)); }
    HRESULT controlPostToRender(const char *name, std::function<void()> call, int64_t at) override
    {
        return postToRender(name, std::move(call), at);
    }
    HRESULT controlCallOn(std::function<HRESULT()> call, const char *name) override
    {
        return callOn(std::move(call), name);
    }
    bool controlAcceptsCalls() const override { return m_bAcceptCalls.load(); }
    int32_t controlOpenState() const override { return m_openState.load(); }
    bool controlInFlight() const override { return inFlight(); }
    int32_t controlAsyncCount() const override { return m_asyncRefCount.load(); }
    bool controlOpened() const override { return isOpened(); }
    bool controlLive() const override { return isLive(); }
    bool controlDecodes() const override { return m_bDecode.load(); }
    bool controlAudioOnly() const override { return m_bAudioOnly; }
    int32_t controlPreviewMode() const override { return m_previewMode.load(); }
    void controlSetPreviewMode(int32_t mode) override { m_previewMode = mode; }
    void controlSetHardwareDecoding(int32_t on) override { m_hardwareDecoding = on; }
    void controlEnableStreams(bool video, bool audio) override;
    std::shared_ptr<IVideoRender> controlRenderer() const override { return m_pRenderer; }
    int64_t controlRenderClock() const override { return renderClockNow(); }
    CFileSyncView::View controlSyncView() override { return computeSyncView(); }
    CFileSyncView::View controlPublishedSyncView() const override { return m_syncView.published(); }
    void controlCloseNow() override { CloseHelper(nullptr, false); }
    void controlOpenNow() override { OpenHelper(nullptr); }

    // Threads and calls
    std::atomic<int32_t> m_renderThreadId{0};
    std::atomic<int32_t> m_fileThreadId{0};
    std::atomic<bool> m_bStopThread{false};
    CPerformFunction m_fileQueue;
    std::atomic<bool> m_bAcceptCalls{true};
    std::atomic<int32_t> m_asyncRefCount{0};
    std::atomic<int32_t> m_closeRequested{0};
    std::atomic<bool> m_threadStarted{false};

    // Source
    std::atomic<int32_t> m_openState{0};
    // Set by the render thread, read by the open thread
    std::atomic<bool> m_bDecode{true};
    std::atomic<bool> m_bRender{true};
    std::atomic<int32_t> m_hardwareDecoding{0};
    // The name and the Open operations' parameters
    CFileSourceSpec m_spec;

    // Output
    std::shared_ptr<IVideoRender> m_pRenderer;
    std::atomic<IVideoPlayerCallback *> m_pCallback{nullptr};

    // Stream info
    bool m_bAudioOnly = false;
    std::atomic<bool> m_bAudioEnabled{true};
    std::atomic<bool> m_bVideoEnabled{true};

    CFileSyncView m_syncView;

    // Per-frame figures
    CFileFrameStats m_stats;

    // Preview modes and thumbnails
    std::atomic<int32_t> m_previewMode{0};
    CFileThumbnails m_thumbs;
    CFilePicture m_picture;
    CFileSound m_sound;
    // After the renderers and the sound it drives
    CFilePlayer m_player;
    CFileOpening m_opening;
    // The per-frame step and the host's play calls on the parts above
    CFileFrameStep m_frame{*this, this, m_player, m_picture, m_sound, m_stats, m_opening, m_spec};
    CFilePlayControl m_control{*this, *this, this, m_player, m_picture, m_sound, m_stats, m_thumbs, m_opening};
};
