#pragma once

#include "izorvanemedia.h"

struct FILE_INFO;

// A pixel rectangle of a screen or window.
struct RECT
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A media file object: a file or network address, capture device, host picture, shared-memory
// picture, screen area, picture sequence or Spout sender. An Open operation chooses what the
// object plays; Open (or the program timeline) opens it. Results as IZorvaneMedia.
class IZorvaneFile : public IZorvaneMedia
{
public:
    // E_FAIL at once for a local path that does not exist (play state 3).
    virtual HRESULT OpenFile(const char16_t *path) { return E_NOTIMPL; }
    // Chooses capture device `index` (`name` is the object's name); the render thread opens it. S_OK.
    virtual HRESULT OpenDevice(int32_t index, const char16_t *name) { return E_NOTIMPL; }
    // Chooses a host picture of the given size that the host writes into shared memory; `live` marks it as a
    // live source, `pushMode` has the host push each frame. S_OK; opened on the render thread.
    virtual HRESULT OpenMemoryImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                                    int32_t pushMode) { return E_NOTIMPL; }
    // Chooses a picture shared through a named mapping and its change event (the window is kept for the
    // source). S_OK; opened on the render thread.
    virtual HRESULT OpenMapImage(const char16_t *name, const char16_t *eventName, const char16_t *mapName,
                                 HWND window) { return E_NOTIMPL; }
    // Chooses capture of a window (or the whole screen when `window` is 0), limited to `rect`, at `fps`. S_OK;
    // opened on the render thread.
    virtual HRESULT OpenScreenCapture(const char16_t *name, HWND window, RECT rect, int32_t fps) { return E_NOTIMPL; }
    // As OpenScreenCapture, on monitor `monitorIndex` (negative reads as 0). S_OK; opened on the render thread.
    virtual HRESULT OpenScreenCapture2(const char16_t *name, int32_t monitorIndex, HWND window, RECT rect,
                                       int32_t fps) { return E_NOTIMPL; }
    // A folder of numbered pictures; E_FAIL at once when it does not exist.
    virtual HRESULT OpenSequenceFrames(const char16_t *path, int32_t fps) { return E_NOTIMPL; }
    // Fills the caller's zeroed record (waits for the render thread); 1 when refused.
    virtual int32_t GetFullInfo(FILE_INFO *info) { return E_NOTIMPL; }
    // Selects the video and audio stream of an open file; S_FALSE when the decoder refuses. S_OK (nothing done)
    // while not decoding or an open or close is in flight. Calling thread.
    virtual HRESULT SetStream(int32_t videoIndex, int32_t audioIndex) { return E_NOTIMPL; }
    // The selected video and audio stream; S_FALSE when the decoder cannot tell; S_OK with nothing written
    // while not decoding. Calling thread.
    virtual HRESULT GetStream(int32_t *videoIndex, int32_t *audioIndex) { return E_NOTIMPL; }
    // Resets the renderers and clocks as a stop without a seek; the value is not used.
    virtual HRESULT SetRefcount(int32_t value) { return E_NOTIMPL; }
    // S_OK when opened and no open or close is in flight.
    virtual HRESULT CheckOpened() { return E_NOTIMPL; }
    // The audio start sample position of the open file; E_FAIL when not opened or for null. Any thread.
    virtual HRESULT GetStartTime(int64_t *time) { return E_NOTIMPL; }
    // Time since the video renderer first showed a picture; E_FAIL when not opened or for null. Any thread.
    virtual HRESULT GetBufferedTime(int64_t *time) { return E_NOTIMPL; }
    // The timeline never closes the object.
    virtual HRESULT SetAlwaysOpen(int32_t flag) { return E_NOTIMPL; }
    // Size of the live thumbnails (see GetThumbnailFrame). Queued; S_FALSE when the object no longer accepts
    // calls.
    virtual HRESULT SetRealThumbnailSize(int32_t width, int32_t height) { return E_NOTIMPL; }
    // Starts or stops making live thumbnails. Queued; S_FALSE when the object no longer accepts calls.
    virtual HRESULT EnableRealThumbnail(int32_t enable) { return E_NOTIMPL; }
    // Copies the oldest finished thumbnail into destination (thumbnail width x height pixels;
    // value: 0 BGRA, 1 RGBA, 2 BGR, 3 RGB); 1 when none waits, E_FAIL when the copy failed,
    // E_POINTER for a null destination. Any thread.
    virtual HRESULT GetThumbnailFrame(void *destination, int32_t value) { return E_NOTIMPL; }
    // Picture of preview mode 2; a missing file or a folder selects the default picture.
    virtual HRESULT SetVideoPreviewPicPath(const char16_t *path) { return E_NOTIMPL; }
    // As OpenMemoryImage for a Spout sender of that name. S_OK; opened on the render thread.
    virtual HRESULT OpenSpoutImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                                   int32_t pushMode) { return E_NOTIMPL; }

protected:
    ~IZorvaneFile() = default;
};
