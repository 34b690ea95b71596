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
    virtual HRESULT OpenDevice(int32_t index, const char16_t *name) { return E_NOTIMPL; }
    virtual HRESULT OpenMemoryImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                                    int32_t pushMode) { return E_NOTIMPL; }
    virtual HRESULT OpenMapImage(const char16_t *name, const char16_t *eventName, const char16_t *mapName,
                                 HWND window) { return E_NOTIMPL; }
    virtual HRESULT OpenScreenCapture(const char16_t *name, HWND window, RECT rect, int32_t fps) { return E_NOTIMPL; }
    virtual HRESULT OpenScreenCapture2(const char16_t *name, int32_t monitorIndex, HWND window, RECT rect,
                                       int32_t fps) { return E_NOTIMPL; }
    // A folder of numbered pictures; E_FAIL at once when it does not exist.
    virtual HRESULT OpenSequenceFrames(const char16_t *path, int32_t fps) { return E_NOTIMPL; }
    // Fills the caller's zeroed record (waits for the render thread); 1 when refused.
    virtual int32_t GetFullInfo(FILE_INFO *info) { return E_NOTIMPL; }
    virtual HRESULT SetStream(int32_t videoIndex, int32_t audioIndex) { return E_NOTIMPL; }
    virtual HRESULT GetStream(int32_t *videoIndex, int32_t *audioIndex) { return E_NOTIMPL; }
    // Resets the renderers and clocks as a stop without a seek; the value is not used.
    virtual HRESULT SetRefcount(int32_t value) { return E_NOTIMPL; }
    // S_OK when opened and no open or close is in flight.
    virtual HRESULT CheckOpened() { return E_NOTIMPL; }
    virtual HRESULT GetStartTime(int64_t *time) { return E_NOTIMPL; }
    virtual HRESULT GetBufferedTime(int64_t *time) { return E_NOTIMPL; }
    // The timeline never closes the object.
    virtual HRESULT SetAlwaysOpen(int32_t flag) { return E_NOTIMPL; }
    virtual HRESULT SetRealThumbnailSize(int32_t width, int32_t height) { return E_NOTIMPL; }
    virtual HRESULT EnableRealThumbnail(int32_t enable) { return E_NOTIMPL; }
    // Copies the oldest finished thumbnail into destination (thumbnail width x height pixels;
    // value: 0 BGRA, 1 RGBA, 2 BGR, 3 RGB); 1 when none waits, E_FAIL when the copy failed,
    // E_POINTER for a null destination. Any thread.
    virtual HRESULT GetThumbnailFrame(void *destination, int32_t value) { return E_NOTIMPL; }
    // Picture of preview mode 2; a missing file or a folder selects the default picture.
    virtual HRESULT SetVideoPreviewPicPath(const char16_t *path) { return E_NOTIMPL; }
    virtual HRESULT OpenSpoutImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                                   int32_t pushMode) { return E_NOTIMPL; }

protected:
    ~IZorvaneFile() = default;
};
