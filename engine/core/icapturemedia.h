#pragma once

#include <cstddef>
#include <cstdint>

// What captures, real thumbnails and encoding runs read of a media object. Render thread,
// except the thumbnail queue, which the host empties from its own thread.
class ICaptureMedia
{
public:
    // The media's picture size; false while it is unknown.
    virtual bool CaptureVideoSize(int32_t *width, int32_t *height) = 0;
    virtual bool IsAudioOnlyMedia() = 0;
    // Time of the picture its video renderer shows now (ms); negative when there is none.
    virtual int64_t PresentationTime() = 0;
    virtual int64_t PlayLength() = 0;
    virtual int32_t PlayStatus() = 0;
    virtual int64_t CurrentPosition() = 0;

    // Real thumbnails: wanted or not, the wanted size, the render texture the engine draws them
    // into (with its recorded size), and the queue of finished ones.
    virtual bool RealThumbnailWanted() = 0;
    virtual void RealThumbnailSize(int32_t *width, int32_t *height) = 0;
    virtual int64_t ThumbnailTexture(int32_t *width, int32_t *height) = 0;
    virtual void SetThumbnailTexture(int64_t texture, int32_t width, int32_t height) = 0;
    virtual size_t QueuedThumbnailCount() = 0;
    virtual void PushThumbnail(int64_t texture) = 0;

protected:
    ~ICaptureMedia() = default;
};
