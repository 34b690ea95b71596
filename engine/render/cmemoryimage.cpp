#include "cmemoryimage.h"

#include "cglrender.h"
#include "engine/playback/cmediasample.h"
#include "engine/core/framehelpers.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/playback/playbacktypes.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cstring>

class IZorvaneFile;

CMemoryImage::CMemoryImage() = default;

CMemoryImage::~CMemoryImage()
{
    stopWorker();
}

bool CMemoryImage::Init()
{
    resetFeed(0);
    m_live = false;
    m_pushMode = false;
    return true;
}

bool CMemoryImage::Open(const std::u16string &name, int32_t width, int32_t height, int64_t playDuration, bool live,
                        bool pushMode)
{
    (void)pushMode;
    if (width <= 0 || height <= 0 || width > CGLRender::maxTextureWidth() || height > CGLRender::maxTextureHeight())
        return false;
    m_name = name;
    m_playProperty.llDuration = playDuration;
    m_openDuration = playDuration;
    m_live = live;
    m_ownState = PS_OPENING;
    m_width = width;
    m_height = height;
    openFeed("MemoryImageOutput");
    return true;
}

CBaseInputSource *CMemoryImage::Clone()
{
    CMemoryImage *copy = new CMemoryImage;
    copy->Init();
    return finishClone(copy, copy->Open(m_name, m_width, m_height, m_openDuration, m_live, false));
}

int CMemoryImage::ThreadProc()
{
    MEMORY_IMAGE_INFO record{};
    CMediaSample *sample = nullptr;
    while (m_ownRunning) {
        IVideoPlayerCallback *owner = m_owner.load();
        if (m_ownState != PS_PLAYING || !owner || (record.endOfStream && !m_ownSeekPending)) {
            feedSleep(10);
            continue;
        }
        record.timestamp += record.duration;
        record.refresh = (m_ownSeekPending || m_awaitingFirstFrame) ? 1 : 0;
        if (takeSeek())
            record.timestamp = m_ownSeekPosition;
        record.pixels = nullptr;
        if (!sample)
            sample = new CMediaSample;
        owner->OnRequestImage(static_cast<IZorvaneFile *>(m_fileObject.load()), &record, sample);
        if (record.pixels || sample->frame() || record.endOfStream) {
            const bool delivered = deliverImage(&record, &sample);
            if (delivered || record.pixels)
                continue;
        }
        feedSleep(10);
    }
    delete sample;
    return 0;
}

bool CMemoryImage::deliverImage(MEMORY_IMAGE_INFO *record, CMediaSample **sample)
{
    if (record->endOfStream) {
        CMediaSample *marker = new CMediaSample;
        marker->setEndOfStream(true);
        marker->setUserValue(0);
        m_queue.push(marker);
        m_endOfStream = true;
    }
    const bool changedPart = record->changedRight != 0 && record->changedBottom != 0;
    // What the host says is checked before anything is copied
    if (record->width <= 0 || record->height <= 0 || record->width > CGLRender::maxTextureWidth() ||
        record->height > CGLRender::maxTextureHeight())
        return false;
    if (changedPart && (record->changedLeft < 0 || record->changedLeft >= record->changedRight ||
                        record->changedRight > record->width || record->changedTop < 0 ||
                        record->changedTop >= record->changedBottom || record->changedBottom > record->height))
        return false;
    CMediaSample *out = nullptr;
    if (record->pixels) {
        const int format = FrameHelpers::colorDataTypeToPixelFormat(record->colorType);
        const int bytesPerPixel = FrameHelpers::colorDataTypeBytesPerPixel(record->colorType);
        if (bytesPerPixel == 0)
            return false;
        if (record->rowSize == 0)
            record->rowSize = record->width * bytesPerPixel;
        const int32_t w = changedPart ? record->changedRight - record->changedLeft : record->width;
        const int32_t h = changedPart ? record->changedBottom - record->changedTop : record->height;
        if (record->rowSize < w * bytesPerPixel)
            return false;
        AVFrame *frame = FrameHelpers::allocVideoFrame(w, h, 0, format);
        if (!frame)
            return false;
        for (int32_t i = 0; i < h; ++i)
            std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(i) * frame->linesize[0],
                        record->pixels + static_cast<ptrdiff_t>(i) * record->rowSize,
                        static_cast<size_t>(w) * static_cast<size_t>(bytesPerPixel));
        out = new CMediaSample(frame, CMediaSample::KindVideo);
        av_frame_free(&frame);
    } else {
        if (!(*sample)->frame()) {
            delete *sample;
            *sample = nullptr;
            return false;
        }
        out = *sample;
        *sample = nullptr;
    }
    m_awaitingFirstFrame = false;
    m_width = record->width;
    m_height = record->height;
    if (changedPart) {
        // Written at (left, top) into a texture of the whole size; the rest stays
        AVFrame *frame = out->frame();
        frame->crop_left = static_cast<size_t>(record->changedLeft);
        frame->crop_top = static_cast<size_t>(record->changedTop);
        frame->crop_right = static_cast<size_t>(record->width);
        frame->crop_bottom = static_cast<size_t>(record->height);
    }
    out->setPts(record->timestamp);
    out->setDuration(record->duration);
    const int64_t timestamp = record->timestamp;
    if (!m_queue.push(out))
        return false;
    m_current = timestamp;
    return true;
}
