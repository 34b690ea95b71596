#pragma once

#include <cstddef>
#include <cstdint>

class CFileRender;
class ICaptureMedia;
class IFileRender;
class IZorvaneRenderObject;

// What captures, real thumbnails and encoding runs read of a media object, whether it is a media
// file object or another object with the capture interface. A view of no media answers nothing.
// Render thread, except the thumbnail queue.
class CCaptureMediaView
{
public:
    explicit CCaptureMediaView(IZorvaneRenderObject *object);
    explicit CCaptureMediaView(IFileRender *media);

    bool valid() const { return m_own || m_file; }
    bool videoSize(int32_t *width, int32_t *height) const;
    bool audioOnly() const;
    // Time of the picture shown now (ms); negative when there is none.
    int64_t presentationTime() const;
    int64_t playLength() const;
    int32_t playStatus() const;
    int64_t currentPosition() const;

    bool thumbnailWanted() const;
    void thumbnailSize(int32_t *width, int32_t *height) const;
    int64_t thumbnailTexture(int32_t *width, int32_t *height) const;
    void setThumbnailTexture(int64_t texture, int32_t width, int32_t height) const;
    size_t queuedThumbnails() const;
    void pushThumbnail(int64_t texture) const;

private:
    ICaptureMedia *m_own = nullptr;
    CFileRender *m_file = nullptr;
};
