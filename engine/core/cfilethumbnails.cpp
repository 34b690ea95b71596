#include "cfilethumbnails.h"

#include "ccapturehub.h"
#include "filerenderutils.h"
#include "ivideorender.h"

using namespace filerender;

CFileThumbnails::CFileThumbnails() : m_defaultPreviewPicture(CCaptureHub::transparentPicturePath()) {}

void CFileThumbnails::releaseAll(IVideoRender *renderer)
{
    if (renderer) {
        if (m_texture)
            renderer->ReleaseTexture(m_texture);
        std::lock_guard<std::mutex> guard(m_queueLock);
        for (int64_t texture : m_queue)
            if (texture)
                renderer->ReleaseTexture(texture);
    }
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_queue.clear();
}

void CFileThumbnails::setPreviewPicture(const std::u16string &path)
{
    bool folder = false;
    if (path.empty() || !pathExists(path, &folder) || folder)
        m_previewPicture = m_defaultPreviewPicture;
    else
        m_previewPicture = path;
}

std::u16string CFileThumbnails::pictureFor(int32_t mode)
{
    std::u16string picture = mode == 1 ? m_defaultPreviewPicture : m_previewPicture;
    if (picture.empty() || !pathExists(picture))
        picture = m_defaultPreviewPicture = CCaptureHub::transparentPicturePath();
    return picture;
}

void CFileThumbnails::setWantedSize(int32_t width, int32_t height)
{
    m_wantedWidth = width;
    m_wantedHeight = height;
}

void CFileThumbnails::wantedSize(int32_t *width, int32_t *height) const
{
    if (width)
        *width = m_wantedWidth;
    if (height)
        *height = m_wantedHeight;
}

void CFileThumbnails::setTexture(int64_t texture, int32_t width, int32_t height)
{
    m_texture = texture;
    m_textureWidth = width;
    m_textureHeight = height;
}

void CFileThumbnails::textureSize(int32_t *width, int32_t *height) const
{
    if (width)
        *width = m_textureWidth;
    if (height)
        *height = m_textureHeight;
}

void CFileThumbnails::releaseTexture(IVideoRender *renderer)
{
    if (renderer && m_texture)
        renderer->ReleaseTexture(m_texture);
    setTexture(0, 0, 0);
}

size_t CFileThumbnails::queued() const
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_queue.size();
}

void CFileThumbnails::queue(int64_t texture)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_queue.push_back(texture);
}

HRESULT CFileThumbnails::takeFrame(IVideoRender *renderer, void *destination, int32_t value)
{
    int64_t texture = 0;
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (m_queue.empty())
            return S_FALSE;
        texture = m_queue.front();
        m_queue.pop_front();
    }
    if (!texture || !renderer)
        return S_FALSE;
    // The engine's pass read the picture back on the render thread; the copy into the caller's
    // buffer (thumbnail width x height pixels of the format) needs no device
    int32_t width = 0;
    int32_t height = 0;
    renderer->GetTextureSize(texture, &width, &height);
    int32_t capacity = width * height * ((value == 2 || value == 3) ? 3 : 4);
    const bool copied =
        capacity > 0 && renderer->ReadTexture(texture, nullptr, static_cast<uint8_t *>(destination), value, &capacity);
    renderer->ReleaseTexture(texture);
    return copied ? S_OK : E_FAIL;
}
