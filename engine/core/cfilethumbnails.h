#pragma once

#include "reelboxtypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

class IVideoRender;

// The pictures of a media file object beside its media: the picture a preview mode opens in place
// of the media, and the thumbnail textures the engine's thumbnail pass hands over for the host to
// read back. The thumbnail size and texture are the render thread's; the queue is any thread's.
class CFileThumbnails
{
public:
    CFileThumbnails();

    // Gives back every texture still held (the renderer may be null: the textures are forgotten).
    void releaseAll(IVideoRender *renderer);

    // The picture of the second preview mode; a missing file or a folder stands for the default.
    void setPreviewPicture(const std::u16string &path);
    const std::u16string &previewPicture() const { return m_previewPicture; }
    const std::u16string &defaultPreviewPicture() const { return m_defaultPreviewPicture; }
    // The picture preview mode 1 (the default) or 2 (the set one) opens; the default, renewed,
    // when that file is missing. Open thread.
    std::u16string pictureFor(int32_t mode);

    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled.load(); }
    void setWantedSize(int32_t width, int32_t height);
    void wantedSize(int32_t *width, int32_t *height) const;

    // The texture the thumbnail pass draws into, and its size.
    int64_t texture() const { return m_texture; }
    void setTexture(int64_t texture, int32_t width, int32_t height);
    void textureSize(int32_t *width, int32_t *height) const;
    // The device went: the texture is given back and forgotten.
    void releaseTexture(IVideoRender *renderer);

    // Pictures read back by the pass, waiting for the host.
    size_t queued() const;
    void queue(int64_t texture);
    // Copies the oldest waiting picture into destination (format value) and gives its texture
    // back: S_FALSE when none waits.
    HRESULT takeFrame(IVideoRender *renderer, void *destination, int32_t value);

private:
    std::u16string m_previewPicture;
    std::u16string m_defaultPreviewPicture;
    std::atomic<bool> m_enabled{false};
    int32_t m_wantedWidth = 0;
    int32_t m_wantedHeight = 0;
    int64_t m_texture = 0;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    mutable std::mutex m_queueLock;
    std::deque<int64_t> m_queue;
};
