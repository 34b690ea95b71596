#include "ccapturemediaview.h"

#include "cfilerender.h"
#include "engine/playback/cvideorender.h"
#include "icapturemedia.h"
#include "ifilerender.h"
#include "izorvanerenderobject.h"

CCaptureMediaView::CCaptureMediaView(IZorvaneRenderObject *object)
{
    if (!object)
        return;
    m_own = dynamic_cast<ICaptureMedia *>(object);
    if (!m_own)
        m_file = dynamic_cast<CFileRender *>(object);
}

CCaptureMediaView::CCaptureMediaView(IFileRender *media)
{
    if (!media)
        return;
    m_own = dynamic_cast<ICaptureMedia *>(media);
    if (!m_own)
        m_file = dynamic_cast<CFileRender *>(media);
}

bool CCaptureMediaView::videoSize(int32_t *width, int32_t *height) const
{
    *width = 0;
    *height = 0;
    if (m_own)
        return m_own->CaptureVideoSize(width, height) && *width > 0 && *height > 0;
    if (!m_file)
        return false;
    int32_t aspect = 0;
    return m_file->GetVideoInfo(width, height, &aspect) == S_OK && *width > 0 && *height > 0;
}

bool CCaptureMediaView::audioOnly() const
{
    if (m_own)
        return m_own->IsAudioOnlyMedia();
    return m_file && m_file->IsAudioOnly();
}

int64_t CCaptureMediaView::presentationTime() const
{
    if (m_own)
        return m_own->PresentationTime();
    if (m_file && m_file->videoRender())
        return m_file->videoRender()->GetCurrentPts();
    return -1;
}

int64_t CCaptureMediaView::playLength() const
{
    if (m_own)
        return m_own->PlayLength();
    int64_t length = 0;
    if (m_file)
        m_file->GetPlayLength(&length);
    return length;
}

int32_t CCaptureMediaView::playStatus() const
{
    if (m_own)
        return m_own->PlayStatus();
    int32_t status = 0;
    if (m_file)
        m_file->GetPlayStatus(&status);
    return status;
}

int64_t CCaptureMediaView::currentPosition() const
{
    if (m_own)
        return m_own->CurrentPosition();
    int64_t position = 0;
    if (m_file)
        m_file->GetCurrentPosition(&position);
    return position;
}

bool CCaptureMediaView::thumbnailWanted() const
{
    if (m_own)
        return m_own->RealThumbnailWanted();
    return m_file && m_file->realThumbnailWanted();
}

void CCaptureMediaView::thumbnailSize(int32_t *width, int32_t *height) const
{
    *width = 0;
    *height = 0;
    if (m_own)
        m_own->RealThumbnailSize(width, height);
    else if (m_file)
        m_file->wantedThumbnailSize(width, height);
}

int64_t CCaptureMediaView::thumbnailTexture(int32_t *width, int32_t *height) const
{
    *width = 0;
    *height = 0;
    if (m_own)
        return m_own->ThumbnailTexture(width, height);
    if (!m_file)
        return 0;
    m_file->thumbnailTextureSize(width, height);
    return m_file->thumbnailTexture();
}

void CCaptureMediaView::setThumbnailTexture(int64_t texture, int32_t width, int32_t height) const
{
    if (m_own)
        m_own->SetThumbnailTexture(texture, width, height);
    else if (m_file)
        m_file->setThumbnailTexture(texture, width, height);
}

size_t CCaptureMediaView::queuedThumbnails() const
{
    if (m_own)
        return m_own->QueuedThumbnailCount();
    return m_file ? m_file->queuedThumbnails() : 0;
}

void CCaptureMediaView::pushThumbnail(int64_t texture) const
{
    if (m_own)
        m_own->PushThumbnail(texture);
    else if (m_file)
        m_file->queueThumbnail(texture);
}
