#pragma once

#include "izorvanerenderobject.h"

// Sound settings of a media object (passed by value).
struct AUDIO_PROPERTY
{
    // 0..100; -1 leaves the volume as it is
    int32_t volume;
};

// How a media object stands in for its picture.
enum tagVideoPreviewMode : int32_t {
    VPM_NORMAL = 0,
    // The default transparent picture; nothing is drawn
    VPM_NO_PICTURE = 1,
    // The preview picture (SetVideoPreviewPicPath)
    VPM_PREVIEW_PICTURE = 2,
};

// A playable media object: a file or a playlist. Results: S_OK, E_FAIL; 1 (S_FALSE) when the
// object no longer accepts calls from other threads. Times are milliseconds; an execution time
// is a render-clock time at which the call takes effect, 0 or less meaning at once. Calls made off
// the render thread are queued for it unless stated otherwise. An operation an object does not
// offer answers E_NOTIMPL.
class IZorvaneMedia : public IZorvaneRenderObject
{
public:
    // Any thread; the name until an Open operation replaces it.
    virtual HRESULT SetName(const char16_t *name) { return E_NOTIMPL; }
    // Plays from the current position at time `at`. S_OK; E_FAIL while the object is being destroyed. A file
    // queues the call; a playlist waits for the render thread.
    virtual HRESULT Play(int64_t at) { return E_NOTIMPL; }
    // Pauses at time `at`; results and thread as Play.
    virtual HRESULT Pause(int64_t at) { return E_NOTIMPL; }
    // Stops at time `at` and returns to the start (a live source pauses); results and thread as Play.
    virtual HRESULT Stop(int64_t at) { return E_NOTIMPL; }
    // async 0: waits (at most 5000 ms) for the open and answers its result.
    virtual HRESULT Open(int32_t async) { return E_NOTIMPL; }
    // Closes the source; the object can be opened again. E_FAIL when no source was chosen, a close is already
    // pending or the object is being destroyed. A file closes asynchronously (a host picture waits); a playlist
    // waits.
    virtual HRESULT Close() { return E_NOTIMPL; }
    // Position on the program timeline.
    virtual HRESULT Seek(int64_t position, int64_t at) { return E_NOTIMPL; }
    // Position in ms; E_POINTER for null. Off the render thread a file answers its last published position; a
    // playlist waits for the render thread.
    virtual HRESULT GetCurrentPosition(int64_t *position) { return E_NOTIMPL; }
    // Length in ms (a playlist: the sum of its entries); E_POINTER for null. Any thread.
    virtual HRESULT GetDuration(int64_t *duration) { return E_NOTIMPL; }
    // A PLAYER_STATE value; any thread.
    virtual HRESULT GetPlayStatus(int32_t *status) { return E_NOTIMPL; }
    // The sample aspect is a float's bits. E_FAIL before the video format is known.
    virtual HRESULT GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect) { return E_NOTIMPL; }
    // bits receives the bits of the float 16.0. E_FAIL before the audio format is known.
    virtual HRESULT GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits) { return E_NOTIMPL; }
    // Sets the volume (-1 keeps it). Queued off the render thread; S_FALSE when the object no longer accepts
    // calls.
    virtual HRESULT SetAudioProperty(AUDIO_PROPERTY property) { return E_NOTIMPL; }
    // Takes effect at the next open.
    virtual HRESULT SetHardwareDecoding(int32_t enable) { return E_NOTIMPL; }
    // The previous status dump (engine string, freed by the caller); asks for a new one.
    // E_FAIL while a dump is pending or the object is not open.
    virtual HRESULT GetStatusText(BSTR *text) { return E_NOTIMPL; }
    // Calling thread.
    virtual HRESULT EnableStream(int32_t video, int32_t audio) { return E_NOTIMPL; }
    // The parent item's volume scales the item's volume.
    virtual HRESULT AudioPropChangeByProgram(int32_t flag) { return E_NOTIMPL; }
    // Chooses the picture shown (tagVideoPreviewMode); an open file reopens on the render thread to apply it.
    // Queued; S_FALSE when the object no longer accepts calls.
    virtual HRESULT SetVideoPreviewMode(tagVideoPreviewMode mode) { return E_NOTIMPL; }
    // The last requested preview mode; E_POINTER for null. Any thread.
    virtual HRESULT GetVideoPreviewMode(int32_t *mode) { return E_NOTIMPL; }
    // Deinterlacing mode of the video renderer. Any thread; S_OK.
    virtual HRESULT SetVideoRenderOption(int32_t option) { return E_NOTIMPL; }
    // Polling from other threads: the first call starts the test (answer 0), a later call gives
    // its result once.
    virtual HRESULT IsLoaded(int32_t *loaded) { return E_NOTIMPL; }
    // The render clock now, the position and the play state (8 or 9) for aligning other hosts.
    virtual HRESULT GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state) { return E_NOTIMPL; }
    // Aligns with another host: seeks to `position` at render-clock time `clock` and takes the play state
    // `state`; ignored while the engine clock is not synced or an open or close is in flight. Queued; S_OK.
    virtual HRESULT SetForceSyncInfo(int64_t clock, int64_t position, int32_t state) { return E_NOTIMPL; }

protected:
    ~IZorvaneMedia() = default;
};
