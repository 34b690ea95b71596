#pragma once

#include "reelboxtypes.h"
#include "izorvanefile.h"

#include <cstdint>
#include <functional>
#include <optional>

class CFileFrameStats;
class CFileOpening;
class CFilePicture;
class CFilePlayer;
class CFileRender;
class CFileSound;
class CFileThumbnails;

// The host's play commands and queries of a media file object and their routing to the render
// thread: play, pause, stop and seek, positions and sync, stream details, preview modes and
// thumbnails. Calls from other threads are logged and queued as the object's own calls; owned
// by CFileRender, which forwards these members here.
class CFilePlayControl
{
public:
    explicit CFilePlayControl(CFileRender &file);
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

    CFileRender &m_file;
    // The file's parts the calls work on
    CFilePlayer &m_player;
    CFilePicture &m_picture;
    CFileSound &m_sound;
    CFileFrameStats &m_stats;
    CFileThumbnails &m_thumbs;
    CFileOpening &m_opening;
};
