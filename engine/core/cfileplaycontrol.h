#pragma once

#include "cfilesyncview.h"
#include "reelboxtypes.h"
#include "izorvanefile.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CFileFrameStats;
class CFileOpening;
class CFilePicture;
class CFilePlayer;
class CFileSound;
class CFileThumbnails;
class CObjectLogger;
class IVideoRender;

// The host's play commands and queries of a media file object and their routing to the render
// thread: play, pause, stop and seek, positions and sync, stream details, preview modes and
// thumbnails. Calls from other threads are logged and queued as the object's own calls; owned
// by CFileRender, which forwards these members here.
class CFilePlayControl
{
public:
    // What the calls ask of the media object: its threads and queues, its open state and
    // switches, the sync view, and the close and open of a reopen.
    class Host
    {
    public:
        virtual bool controlOnRenderThread() const = 0;
        // Queued as the object's own call (render thread).
        virtual void controlPost(const char *name, std::function<void()> call) = 0;
        // S_FALSE while calls are refused.
        virtual HRESULT controlPostToRender(const char *name, std::function<void()> call, int64_t at = 0) = 0;
        // Waits for the call on the render thread.
        virtual HRESULT controlCallOn(std::function<HRESULT()> call, const char *name) = 0;
        virtual bool controlAcceptsCalls() const = 0;
        virtual int32_t controlOpenState() const = 0;
        // An open or close is in flight: the fields and renderers are the open thread's.
        virtual bool controlInFlight() const = 0;
        virtual int32_t controlAsyncCount() const = 0;
        virtual bool controlOpened() const = 0;
        virtual bool controlLive() const = 0;
        virtual bool controlDecodes() const = 0;
        virtual bool controlAudioOnly() const = 0;
        virtual int32_t controlPreviewMode() const = 0;
        virtual void controlSetPreviewMode(int32_t mode) = 0;
        virtual void controlSetHardwareDecoding(int32_t on) = 0;
        // The stream switches and the renderers' mute and show that follow them.
        virtual void controlEnableStreams(bool video, bool audio) = 0;
        virtual std::shared_ptr<IVideoRender> controlRenderer() const = 0;
        virtual int64_t controlRenderClock() const = 0;
        // The view as the render thread sees it now, and the one last published.
        virtual CFileSyncView::View controlSyncView() = 0;
        virtual CFileSyncView::View controlPublishedSyncView() const = 0;
        virtual void controlCloseNow() = 0;
        virtual void controlOpenNow() = 0;

    protected:
        ~Host() = default;
    };

    // log and traceObject: the object's call log and the address its call records name; the
    // player, renderers, sound, figures, thumbnails and opening are the object's parts the calls
    // work on.
    CFilePlayControl(Host &host, CObjectLogger &log, const void *traceObject, CFilePlayer &player,
                     CFilePicture &picture, CFileSound &sound, CFileFrameStats &stats, CFileThumbnails &thumbs,
                     CFileOpening &opening);
    CFilePlayControl(const CFilePlayControl &) = delete;
    CFilePlayControl &operator=(const CFilePlayControl &) = delete;

    HRESULT Play(int64_t at);
    HRESULT Pause(int64_t at);
    HRESULT Stop(int64_t at);
    HRESULT Seek(int64_t position, int64_t at);
    HRESULT GetCurrentPosition(int64_t *position);
    HRESULT GetDuration(int64_t *duration);
    HRESULT GetPlayStatus(int32_t *status);
    HRESULT GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect);
    HRESULT GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits);
    HRESULT SetAudioProperty(AUDIO_PROPERTY property);
    HRESULT SetHardwareDecoding(int32_t enable);
    HRESULT GetStatusText(BSTR *text);
    HRESULT EnableStream(int32_t video, int32_t audio);
    HRESULT AudioPropChangeByProgram(int32_t flag);
    HRESULT SetVideoRenderOption(int32_t option);
    HRESULT GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state);
    HRESULT SetForceSyncInfo(int64_t clock, int64_t position, int32_t state);
    HRESULT IsLoaded(int32_t *loaded);
    int32_t GetFullInfo(FILE_INFO *info);
    HRESULT SetStream(int32_t videoIndex, int32_t audioIndex);
    HRESULT GetStream(int32_t *videoIndex, int32_t *audioIndex);
    HRESULT SetRefcount(int32_t value);
    HRESULT CheckOpened();
    HRESULT GetStartTime(int64_t *time);
    HRESULT GetBufferedTime(int64_t *time);
    HRESULT SetAlwaysOpen(int32_t flag);
    HRESULT SetVideoPreviewMode(tagVideoPreviewMode mode);
    void SetVideoPreviewModeForPlayList(tagVideoPreviewMode mode, bool reopen);
    HRESULT GetVideoPreviewMode(int32_t *mode);
    HRESULT SetVideoPreviewPicPath(const char16_t *path);
    HRESULT EnableRealThumbnail(int32_t enable);
    HRESULT SetRealThumbnailSize(int32_t width, int32_t height);
    HRESULT GetThumbnailFrame(void *destination, int32_t value);
    // Binds the object's sound to a device (0x80000000: unbind); descriptor: 4096 bytes.
    HRESULT BindAudioDevice(int32_t device, const void *descriptor);

private:
    // Play (true) or Pause at the given time, routed like the other play commands.
    HRESULT expectPlayState(bool play, int64_t at);
    // A host play command: failed objects answer E_FAIL; from another thread it is logged and
    // runs on the render thread at its time (unload: the object counts as not loaded meanwhile).
    // Empty when the caller goes on here, on the render thread.
    std::optional<HRESULT> routePlayCommand(const char *name, int64_t at, bool unload, std::function<void()> run);
    HRESULT SeekHelper(int64_t position, int32_t counter, int64_t at);

    Host &m_host;
    CObjectLogger &m_log;
    const void *m_traceObject;
    // The file's parts the calls work on
    CFilePlayer &m_player;
    CFilePicture &m_picture;
    CFileSound &m_sound;
    CFileFrameStats &m_stats;
    CFileThumbnails &m_thumbs;
    CFileOpening &m_opening;

    // The preview mode last asked for (any thread)
    std::atomic<int32_t> m_requestedPreviewMode{0};
};
