#include "cvideorender.h"

#include "engine/core/ceffectbinding.h"
#include "engine/core/ceffectinstance.h"
#include "engine/core/cengineclock.h"
#include "engine/core/cengineflags.h"
#include "engine/core/cenginelog.h"
#include "cmediasample.h"
#include "engine/core/cplaystatusevent.h"
#include "cqueue.h"
#include "engine/core/crenderitem.h"
#include "engine/core/crendertarget.h"
#include "engine/core/ctextconv.h"
#include "engine/render/effectparammap.h"
#include "engine/core/engineutils.h"
#include "engine/render/icodeeffect.h"
#include "engine/core/iclock.h"
#include "engine/render/itemdrawparams.h"
#include "engine/core/itimesource.h"
#include "engine/core/ivideorender.h"
#include "engine/core/scenegeometry.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace videorender {

// Picture layouts that need a technique of their own before effects and the final draw
const char *preRenderTechnique(int32_t kind)
{
    switch (kind) {
    case 2:
        return "TextureColor_Abgr_2D_Tech";
    case 3:
        return "TextureColor_Yuv420_2D_Tech";
    case 5:
        return "TextureColor_Yuyv422_2D_Tech";
    case 6:
        return "TextureColor_Uyvy422_2D_Tech";
    case 7:
        return "TextureColor_NV12_2D_Tech";
    case 9:
        return "TextureColor_HapY_2D_Tech";
    case 11:
        return "TextureColor_Rgb24_2D_Tech";
    case 12:
        return "TextureColor_Bgr24_2D_Tech";
    case 13:
        return "TextureColor_Yuv444_2D_Tech";
    default:
        return nullptr;
    }
}

// Formats converted to BGRA when the renderer cannot take them: RGB, grey and every format with
// alpha (a conversion to 4:2:0 would drop it)
bool convertsToBgra(int format)
{
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUYV422)
        return true;
    const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    return d && ((d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_PAL)) || d->nb_components < 3);
}

bool isLimitedRangeFormat(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUYV422 || format == AV_PIX_FMT_YUV422P ||
           format == AV_PIX_FMT_YUV444P || format == AV_PIX_FMT_UYVY422;
}

bool startsWithNoCase(const std::u16string &text, const char *prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size())
            return false;
        char16_t c = text[i];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        char p = prefix[i];
        if (p >= 'a' && p <= 'z')
            p = static_cast<char>(p - 'a' + 'A');
        if (c != static_cast<char16_t>(p))
            return false;
    }
    return true;
}

int64_t overlap(int64_t start1, int64_t end1, int64_t start2, int64_t end2)
{
    const int64_t start = std::max(start1, start2);
    const int64_t end = std::min(end1, end2);
    return end > start ? end - start : 0;
}

// A decimal integer parameter of the instance, or the default when absent
int32_t intParam(const CEffectInstance &instance, const char16_t *name, int32_t fallback)
{
    const auto &params = instance.CurrentSettings().params;
    auto it = params.find(name);
    if (it == params.end())
        return fallback;
    return static_cast<int32_t>(std::strtol(CTextConv::toUtf8(it->second.value).c_str(), nullptr, 10));
}

// Cycle length of the time-driven effects from their "period" setting
int32_t animationCycle(int32_t period)
{
    const float base = 11.0f - static_cast<float>(period) / 10.0f;
    const float cycle = base * base * 50.0f;
    return static_cast<int32_t>(cycle);
}

std::string floatText(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", value);
    return text;
}

std::string intText(int64_t value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    return text;
}

void releaseCodeEffect(void *effect)
{
    if (effect)
        static_cast<ICodeEffect *>(effect)->Release();
}

std::u16string widen(const char *text)
{
    std::u16string out;
    for (const char *p = text; *p; ++p)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}

} // namespace videorender

CVideoRender::CVideoRender()
{
    m_statusText.reserve(8192);
}

CVideoRender::~CVideoRender()
{
    m_stopped = true;
    ReleaseTextures();
    if (m_videoProcessor && m_renderer)
        m_renderer->DeleteVideoProcessor(m_videoProcessor);
    m_videoProcessor = 0;
    if (m_converter)
        sws_freeContext(m_converter);
    av_frame_free(&m_scratch[0]);
    av_frame_free(&m_scratch[1]);
    delete m_heldField;
    delete m_savedMarker;
}

uint32_t CVideoRender::tickNow() const
{
    return CEngineClock::timeSource()->tickMs();
}

bool CVideoRender::Open(int32_t width, int32_t height, int32_t)
{
    if (width < 1 || height < 1) {
        setState(PS_OPEN_FAILED);
        return m_opened;
    }
    setState(PS_OPENED);
    ResetParams(false);
    m_seeking.exchange(0);
    m_maxEnd = 0;
    m_passOffsetUs = 0;
    m_firstPassUs = 0;
    m_passBoundsUs.clear();
    m_restartAfterEnd = false;
    m_opened = true;
    return true;
}

void CVideoRender::allocateEntries()
{
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (!m_started || !m_current) {
            for (int32_t i = 0; i < m_poolSize; ++i)
                m_freePool.push_back(new VideoPicture);
        }
        if (!m_current)
            m_current = new VideoPicture;
        if (!m_seekPicture)
            m_seekPicture = new VideoPicture;
    }
    m_stopped = false;
    m_started = true;
}

void CVideoRender::Play()
{
    addLine("CVideoRender::Play");
    setState(PS_PLAYING);
    resume();
}

void CVideoRender::Pause()
{
    addLine("CVideoRender::Pause");
    setState(PS_PAUSING);
    resume();
    setState(PS_PAUSED);
}

void CVideoRender::showPicture(const VideoPicture *picture)
{
    m_current->texture = picture->texture;
    m_current->width = picture->width;
    m_current->height = picture->height;
    m_current->pts = picture->pts;
    m_current->duration = picture->duration;
    m_currentPts = picture->pts;
}

void CVideoRender::resume()
{
    if (!m_started || !m_current)
        allocateEntries();
    m_stopped = false;
}

void CVideoRender::Stop()
{
    ResetParams(false);
}

void CVideoRender::moveRenderQueueToFree()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    while (!m_renderQueue.empty()) {
        m_freePool.push_back(m_renderQueue.front());
        m_renderQueue.pop_front();
    }
}

void CVideoRender::ResetParams(bool bSeek)
{
    addTaggedLine("CVideoRender::ResetParams", "bSeek:%d", bSeek ? 1 : 0);
    if (bSeek) {
        m_passOffsetUs = 0;
        m_firstPassUs = 0;
        m_passBoundsUs.clear();
        m_seeking.exchange(1);
        m_flushPending.exchange(1);
        setState(PS_SEEKING);
    } else {
        m_flushPending.exchange(0);
        // A still or memory picture keeps its last picture
        if (m_contentKind != 2 && m_contentKind != 4)
            moveRenderQueueToFree();
    }
    m_firstFramePending.exchange(0);
    m_endOfStream = false;
    m_dropCount = 0;
    m_consecutiveDrops = 0;
    m_lastDroppedPts = 0;
    m_drawn = false;
}

void CVideoRender::Seek(int64_t position)
{
    addTaggedLine("CVideoRender::Seek", "llPos[%" PRId64 "]", position);
    if (m_sourceType != 2 && m_sourceType != 4)
        return;
    if (m_renderer && m_current && m_seekPicture && m_current->texture != 0 &&
        m_current->texture != m_seekPicture->texture) {
        if (m_seekPicture->texture &&
            (m_seekPicture->width != m_current->width || m_seekPicture->height != m_current->height)) {
            addLine("DeleteTexture: 0x%p", reinterpret_cast<void *>(m_seekPicture->texture));
            m_renderer->ReleaseTexture(m_seekPicture->texture);
            m_seekPicture->texture = 0;
        }
        if (!m_seekPicture->texture && m_current->width > 0 && m_current->height > 0) {
            int64_t texture = 0;
            if (m_renderer->CreateTexture(static_cast<uint32_t>(m_current->width),
                                          static_cast<uint32_t>(m_current->height), 1, 0, &texture))
                m_seekPicture->texture = texture;
            addLine("CreateTexture: 0x%p", reinterpret_cast<void *>(m_seekPicture->texture));
        }
        m_seekPicture->width = m_current->width;
        m_seekPicture->height = m_current->height;
        m_seekPicture->pts = m_current->pts;
        m_seekPicture->duration = m_current->duration;
        m_seekPicture->fresh = true;
        if (m_seekPicture->texture)
            m_renderer->CopyTexture(m_current->texture, m_seekPicture->texture);
    }
    m_seekPos = position;
    m_currentPts = position;
    ResetParams(true);
}

void CVideoRender::Close()
{
    addLine("CVideoRender::Close");
    setState(PS_CLOSING);
    addLine("CVideoRender::Stop");
    ResetParams(false);
    m_stopped = true;
    ReleaseTextures();
    if (m_converter)
        sws_freeContext(m_converter);
    m_converter = nullptr;
    av_frame_free(&m_scratch[0]);
    av_frame_free(&m_scratch[1]);
    m_started = false;
    m_endOfStream = true;
    moveRenderQueueToFree();
    if (m_current)
        m_current->texture = 0;
    delete m_heldField;
    m_heldField = nullptr;
    delete m_savedMarker;
    m_savedMarker = nullptr;
    m_decodeQueue = nullptr;
    m_opened = false;
    setState(PS_CLOSED);
}

void CVideoRender::ReleaseTextures()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    for (std::deque<VideoPicture *> *list : {&m_renderQueue, &m_freePool}) {
        for (VideoPicture *entry : *list) {
            if (entry->texture && m_renderer)
                m_renderer->ReleaseTexture(entry->texture);
            delete entry;
        }
        list->clear();
    }
    delete m_current;
    m_current = nullptr;
    if (m_seekPicture) {
        if (m_seekPicture->texture && m_renderer)
            m_renderer->ReleaseTexture(m_seekPicture->texture);
        delete m_seekPicture;
        m_seekPicture = nullptr;
    }
}

void CVideoRender::SetRenderItem(IZorvaneRenderItem *item)
{
    if (item != m_renderItem)
        m_redrawMark = true;
    m_renderItem = item;
}

void CVideoRender::SetDuration(int64_t duration)
{
    if (duration > 0)
        m_duration = duration;
}

bool CVideoRender::isDeviceName() const
{
    return m_fileName.size() > 7 && videorender::startsWithNoCase(m_fileName, "DEVICE:");
}

bool CVideoRender::isLiveName() const
{
    return isDeviceName() || (m_fileName.size() > 4 && videorender::startsWithNoCase(m_fileName, "NDI:"));
}

CMediaSample *CVideoRender::takeSample()
{
    if (m_heldField)
        return m_heldField;
    if (m_savedMarker) {
        CMediaSample *sample = m_savedMarker;
        m_savedMarker = nullptr;
        return sample;
    }
    CMediaSample *sample = nullptr;
    if (m_decodeQueue)
        m_decodeQueue->tryPop(&sample);
    return sample;
}

void CVideoRender::frameTiming(CMediaSample *sample, int64_t *pts, int64_t *duration) const
{
    const int64_t offset = (m_passOffsetUs + 500) / 1000;
    *pts = sample->pts() + offset;
    *duration = sample->duration();
    const AVFrame *frame = sample->frame();
    if (frame && frame->interlaced_frame && m_deinterlaceMode == 2) {
        const int64_t half = sample->duration() / 2;
        *duration = half;
        if (sample == m_heldField)
            *pts = sample->pts() + offset + half;
    }
}

void CVideoRender::noteFrameTiming(int64_t pts, int64_t duration)
{
    if (duration == 16 || duration == 17)
        m_is60fps = true;
    m_maxEnd = std::max(m_maxEnd, pts + duration);
    m_maxPts = std::max(m_maxPts, pts);
    m_lastDuration = duration;
    if (m_firstDuration == 0)
        m_firstDuration = duration;
}

void CVideoRender::ExecM2V(int64_t now, bool force)
{
    const int32_t snapshot = m_state.load();
    if (m_flushPending.load() || force) {
        moveRenderQueueToFree();
        delete m_heldField;
        m_heldField = nullptr;
    }

    // One-second statistics windows
    const uint32_t tick = tickNow();
    if (tick - m_uploadWindowStart >= 1000) {
        m_uploadWindowStart = tick;
        m_minQueueLength = m_runningMinQueue == 2147483647 ? 0 : m_runningMinQueue;
        m_maxUploadTime = m_runningMaxUpload;
        m_runningMinQueue = 2147483647;
        m_runningMaxUpload = 0;
    }
    if (m_decodeQueue)
        m_runningMinQueue = std::min(m_runningMinQueue, static_cast<int32_t>(m_decodeQueue->count()));

    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (m_freePool.empty() && !force)
            return;
    }
    if (m_endOfStream && m_seeking.load() == 0)
        return;

    CMediaSample *sample = takeSample();
    if (!sample)
        return;

    const int32_t decodeLength = m_decodeQueue ? static_cast<int32_t>(m_decodeQueue->count()) : 0;
    int32_t flushValue = 0;
    if (sample->isFlush(&flushValue)) {
        int32_t renderLength = 0;
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            renderLength = static_cast<int32_t>(m_renderQueue.size());
        }
        CEngineLog::logToHost("VideoRender File=%s Get Seeked!!, Now=%08" PRId64 ", Pos=%08" PRId64
                              ", DecodeQueue=%d, RenderQueue=%d, CorrectTime=%lld",
                              CTextConv::toUtf8(m_fileName).c_str(), now, m_seekPos, decodeLength, renderLength,
                              static_cast<long long>(CEngineClock::GetRenderClock()));
        const bool seeking = m_seeking.load() != 0;
        // A loop restart: the next pass follows the last picture of this one
        const bool restart = !seeking && flushValue != 0;
        if (restart || (seeking && flushValue == 0)) {
            if (restart && m_restartAfterEnd) {
                // The restart follows an end marker: the media object restarts the clocks itself
                m_passOffsetUs = 0;
                m_firstPassUs = 0;
                m_passBoundsUs.clear();
            } else if (restart) {
                const int64_t length = std::max<int64_t>(sample->flushPosition(), 0);
                if (m_firstPassUs == 0)
                    m_firstPassUs = length;
                m_passOffsetUs += length;
                m_passBoundsUs.push_back(m_passOffsetUs);
                while (m_passBoundsUs.size() > 8)
                    m_passBoundsUs.pop_front();
            } else {
                m_passOffsetUs = 0;
                m_firstPassUs = 0;
                m_passBoundsUs.clear();
                addTaggedLine("CVideoRender::ExecM2V", "Get Seeked[%" PRId64 "]", m_seekPos);
                m_seeking.exchange(0);
                m_firstFramePending.exchange(1);
                m_flushPending.exchange(0);
            }
            m_endOfStream = false;
            m_restartAfterEnd = false;
            int32_t expected = PS_SEEKING;
            m_state.compare_exchange_strong(expected, PS_SEEK_COMPLETE);
            delete sample;
            sample = nullptr;
            if (!m_decodeQueue || !m_decodeQueue->tryPop(&sample) || !sample)
                return;
            if (restart && sample->isMarker()) {
                // Handled by the next step
                delete m_savedMarker;
                m_savedMarker = sample;
                return;
            }
        } else {
            addTaggedLine("CVideoRender::ExecM2V", "Get Seeked[%" PRId64 "]! Not Handle", m_seekPos);
            CEngineLog::logToHost("VideoRender File=%s Get Seeked! Not Handle, Now=%08" PRId64 ", Pos=%08" PRId64
                                  ", DecodeQueue=%d, RenderQueue=%d, CorrectTime=%lld",
                                  CTextConv::toUtf8(m_fileName).c_str(), now, m_seekPos, decodeLength, renderLength,
                                  static_cast<long long>(CEngineClock::GetRenderClock()));
            delete sample;
            return;
        }
    }

    if (sample->isEndOfStream()) {
        m_endError = sample->userValue();
        int32_t renderLength = 0;
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            renderLength = static_cast<int32_t>(m_renderQueue.size());
        }
        CEngineLog::logToHost("VideoRender File=%s EndOfStream , Now=%08" PRId64
                              ", Err=%08d, DecodeQueue=%d, RenderQueue=%d, CorrectTime=%lld",
                              CTextConv::toUtf8(m_fileName).c_str(), now, m_endError, decodeLength, renderLength,
                              static_cast<long long>(CEngineClock::GetRenderClock()));
        if (m_owner && isDeviceName()) {
            // A capture device does not end: the host hears that it stopped
            const EnginePlayStatus status{PS_STOPED, PSC_FILE, reinterpret_cast<intptr_t>(m_owner),
                                          static_cast<int64_t>(sample->userValue())};
            CPlayStatusEvent::postRecord(status, true);
        } else {
            addTaggedLine("CVideoRender::ExecM2V", "Get EndOfStream = %d!", m_endError);
            m_endOfStream = true;
            m_restartAfterEnd = true;
        }
        m_endPts = m_maxPts;
        if (sample == m_heldField)
            m_heldField = nullptr;
        delete sample;
        return;
    }

    AVFrame *frame = sample->frame();
    if (m_flushPending.load() || force || !m_renderEnabled || !m_renderItem || !frame || !m_renderer) {
        if ((!frame || !m_renderer) && snapshot == PS_PLAYING)
            ++m_breakCount;
        if (sample == m_heldField)
            m_heldField = nullptr;
        delete sample;
        return;
    }

    VideoPicture *entry = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (m_freePool.empty()) {
            // Only a forced step gets here: the frame has nowhere to go
            if (sample != m_heldField)
                delete sample;
            return;
        }
        entry = m_freePool.front();
    }

    // A new interlaced frame takes over a pending deinterlacing choice
    if (frame->interlaced_frame && !m_heldField && m_pendingDeinterlaceMode >= 0) {
        m_deinterlaceMode = m_pendingDeinterlaceMode;
        m_pendingDeinterlaceMode = -1;
    }

    int64_t pts = 0;
    int64_t duration = 0;
    frameTiming(sample, &pts, &duration);
    noteFrameTiming(pts, duration);

    // Late frames are skipped before upload, one per step, at most 29 in a row
    const bool dropSituation = (snapshot == PS_PLAYING && (m_sourceType == 2 || m_sourceType == 4)) ||
                               (snapshot == PS_PAUSED && m_sourceType == 3);
    if (CEngineFlags::dropFrame.load() && dropSituation) {
        if (pts + duration < now && m_decodeQueue && m_decodeQueue->count() > 0 && !m_heldField &&
            ++m_consecutiveDrops < 30) {
            CMediaSample *next = nullptr;
            if (m_decodeQueue->tryPop(&next) && next) {
                if (next->frame()) {
                    ++m_dropCount;
                    m_lastDroppedPts = pts;
                    delete sample;
                    sample = next;
                    frame = sample->frame();
                    if (frame->interlaced_frame && m_pendingDeinterlaceMode >= 0) {
                        m_deinterlaceMode = m_pendingDeinterlaceMode;
                        m_pendingDeinterlaceMode = -1;
                    }
                    frameTiming(sample, &pts, &duration);
                    noteFrameTiming(pts, duration);
                } else if (next->isMarker()) {
                    CEngineLog::logDebug(next->isEndOfStream() ? "VideoRender File=%s Save Last Sampler EndOfStream"
                                                               : "VideoRender File=%s Save Last Sampler Seeked",
                                         CTextConv::toUtf8(m_fileName).c_str());
                    delete m_savedMarker;
                    m_savedMarker = next;
                } else {
                    delete next;
                }
            }
        } else {
            m_consecutiveDrops = 0;
        }
    }

    m_width = frame->width;
    m_height = frame->height;
    m_pixelFormat = frame->format;

    prepareEntryTexture(entry, frame);

    if (videorender::isLimitedRangeFormat(frame->format) || (frame->format == AV_PIX_FMT_VAAPI && m_contentKind == 1))
        m_limitedRange = true;

    uploadInto(entry, sample, frame, pts, duration);

    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (!m_freePool.empty() && m_freePool.front() == entry)
            m_freePool.pop_front();
        else
            m_freePool.erase(std::remove(m_freePool.begin(), m_freePool.end(), entry), m_freePool.end());
        m_renderQueue.push_back(entry);
    }
    if (sample != m_heldField)
        delete sample;
}

bool CVideoRender::prepareEntryTexture(VideoPicture *entry, AVFrame *frame)
{
    int32_t width = frame->width;
    int32_t height = frame->height;
    const bool placed = frame->crop_right != 0 && frame->crop_bottom != 0;
    std::vector<VideoPicture *> surplus;
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (placed) {
            width = static_cast<int32_t>(frame->crop_right);
            height = static_cast<int32_t>(frame->crop_bottom);
            m_poolSize = 1;
            while (m_freePool.size() > 1 && m_freePool.back() != entry) {
                surplus.push_back(m_freePool.back());
                m_freePool.pop_back();
            }
        } else {
            m_poolSize = 2;
            while (static_cast<int32_t>(m_freePool.size() + m_renderQueue.size()) < m_poolSize)
                m_freePool.push_back(new VideoPicture);
        }
    }
    for (VideoPicture *extra : surplus) {
        if (extra->texture)
            m_renderer->ReleaseTexture(extra->texture);
        delete extra;
    }
    if (entry->texture && (entry->width != width || entry->height != height)) {
        addLine("DeleteTexture: 0x%p", reinterpret_cast<void *>(entry->texture));
        m_renderer->ReleaseTexture(entry->texture);
        entry->texture = 0;
    }
    if (!entry->texture && width > 0 && height > 0) {
        int64_t texture = 0;
        if (m_renderer->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 0, &texture))
            entry->texture = texture;
        addLine("CreateTexture: 0x%p", reinterpret_cast<void *>(entry->texture));
    }
    entry->width = width;
    entry->height = height;
    return entry->texture != 0;
}

void CVideoRender::uploadInto(VideoPicture *entry, CMediaSample *sample, AVFrame *frame, int64_t pts, int64_t duration)
{
    const uint32_t start = tickNow();
    if (entry->texture) {
        bool done = false;
        if (frame->interlaced_frame) {
            if (!m_videoProcessor)
                m_renderer->CreateVideoProcessor(VideoProcessorDesc{frame->width, frame->height, 7}, &m_videoProcessor);
            const bool topFirst = frame->top_field_first != 0;
            int32_t selector;
            if (m_deinterlaceMode == 2) {
                if (sample != m_heldField) {
                    m_heldField = sample;
                    selector = topFirst ? 0 : 1;
                } else {
                    m_heldField = nullptr;
                    selector = topFirst ? 1 : 0;
                }
            } else if (m_deinterlaceMode == 0) {
                selector = topFirst ? 1 : 0;
            } else {
                selector = topFirst ? 0 : 1;
            }
            if (m_videoProcessor)
                done = m_renderer->UploadFrame(frame, m_videoProcessor, RenderTiming{pts, duration, selector},
                                               entry->texture) == 0;
        }
        if (!done) {
            const int32_t result = m_renderer->UploadFrame(frame, 0, RenderTiming{0, 0, 0}, entry->texture);
            if (result == 1)
                convertAndUpload(frame, entry->texture);
        }
    }
    const int32_t elapsed = static_cast<int32_t>(tickNow() - start);
    m_runningMaxUpload = std::max(m_runningMaxUpload, elapsed);
    ++m_uploadedCount;
    m_lastUploadedPts = pts;
    entry->pts = pts;
    entry->duration = duration;
    entry->fresh = false;
}

int32_t CVideoRender::convertAndUpload(AVFrame *frame, int64_t texture)
{
    AVFrame *source = frame;
    int32_t result = 1;
    // A converted picture the renderer still refuses is converted once more, never endlessly
    for (int pass = 0; pass < 3 && result == 1; ++pass) {
        if (videorender::convertsToBgra(source->format))
            m_conversionFormat = AV_PIX_FMT_BGRA;
        const AVPixelFormat target = m_conversionFormat;
        m_converter = sws_getCachedContext(m_converter, source->width, source->height,
                                           static_cast<AVPixelFormat>(source->format), source->width, source->height,
                                           target, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!m_converter) {
            av_log(nullptr, AV_LOG_FATAL, "Cannot initialize the conversion context\n");
            CEngineLog::logToHost("----------CVideoRender::ExecM2V中的ColorSpace函数调用失败！-----------");
            return -1;
        }
        const int slot = source == m_scratch[0] ? 1 : 0;
        AVFrame *&out = m_scratch[slot];
        if (!out || out->width != source->width || out->height != source->height || out->format != target) {
            av_frame_free(&out);
            out = av_frame_alloc();
            if (!out)
                return -1;
            out->format = target;
            out->width = source->width;
            out->height = source->height;
            if (av_frame_get_buffer(out, 0) < 0) {
                av_frame_free(&out);
                return -1;
            }
        }
        if (av_frame_make_writable(out) < 0)
            return -1;
        sws_scale(m_converter, source->data, source->linesize, 0, source->height, out->data, out->linesize);
        out->crop_left = source->crop_left;
        out->crop_top = source->crop_top;
        out->crop_right = source->crop_right;
        out->crop_bottom = source->crop_bottom;
        out->pts = source->pts;
        result = m_renderer->UploadFrame(out, 0, RenderTiming{0, 0, 0}, texture);
        source = out;
    }
    return result;
}

bool CVideoRender::PrepareFrame(int64_t timelinePos, int64_t mediaPos, const PLAY_PROPERTY &playProperty,
                                int64_t loopOffset, IZorvaneRenderItem *, const RenderItemProperties *,
                                bool programSeeking, bool *newPicture, int64_t renderClock, int32_t framePeriod)
{
    bool fresh = false;
    m_lastTimelinePos = timelinePos;
    m_lastMediaPos = mediaPos;
    if (newPicture)
        *newPicture = false;
    if (!m_started)
        return false;
    // Entries given up with the textures on device loss are made again (without textures)
    if (!m_current || !m_seekPicture)
        allocateEntries();

    const bool running = !(m_completed && m_fileClock && playProperty.bHoldLastFrame == 0);
    bool ended = false;
    if (!running) {
        m_firstFramePending.exchange(0);
        ended = playProperty.iEndMode == 0;
    }
    const bool live = isLiveName() || m_sourceType == 3;
    const bool force = !running && ended && live;

    ExecM2V(mediaPos, force);

    if (!running && ended) {
        m_current->texture = 0;
        return false;
    }

    const bool fileSource = m_sourceType == 2 || m_sourceType == 4;
    int64_t shownTexture;
    if (fileSource && m_seekPicture->fresh && m_state.load() != PS_PLAYING) {
        shownTexture = m_seekPicture->texture;
    } else {
        shownTexture = m_current->texture;
        m_seekPicture->fresh = false;
    }

    if (programSeeking) {
        m_current->texture = shownTexture;
        return false;
    }

    if (shownTexture == 0 || m_firstFramePending.load() == 1) {
        VideoPicture head;
        bool haveHead = false;
        int32_t renderLength = 0;
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            if (!m_renderQueue.empty()) {
                head = *m_renderQueue.front();
                haveHead = true;
            }
            renderLength = static_cast<int32_t>(m_renderQueue.size());
        }
        if (haveHead) {
            m_current->texture = head.texture;
            m_current->width = head.width;
            m_current->height = head.height;
            m_current->pts = head.pts;
            m_current->duration = head.duration;
            if (fileSource) {
                CEngineLog::logToHost("VideoRender File=%s First  Frame, Now=%08lld, PTS=%08lld[%" PRId64
                                      "], LoopTime=%ld, DecodeQueue=%d, RenderQueue=%d, CorrectTime=%lld",
                                      CTextConv::toUtf8(m_fileName).c_str(), static_cast<long long>(mediaPos),
                                      static_cast<long long>(head.pts), head.duration, static_cast<long>(loopOffset),
                                      m_decodeQueue ? static_cast<int32_t>(m_decodeQueue->count()) : 0, renderLength,
                                      static_cast<long long>(renderClock));
            }
            m_firstFramePending.exchange(0);
            m_currentPts = head.pts;
            fresh = true;
        }
    } else if (m_state.load() == PS_PLAYING || m_sourceType == 1 || m_sourceType == 3) {
        std::lock_guard<std::mutex> guard(m_queueLock);
        const size_t n = m_renderQueue.size();
        if (n > 0) {
            VideoPicture *l = m_renderQueue.front();
            bool taken = false;
            if (n >= 2) {
                VideoPicture *f = m_renderQueue[1];
                bool takeNext;
                if (!fileSource) {
                    takeNext = f->pts == 0 || mediaPos >= f->pts;
                } else {
                    const int64_t windowEnd = mediaPos + framePeriod;
                    const int64_t first = videorender::overlap(mediaPos, windowEnd, l->pts, l->pts + l->duration);
                    const int64_t second = videorender::overlap(mediaPos, windowEnd, f->pts, f->pts + f->duration);
                    if (first == 0 && second == 0)
                        takeNext = mediaPos >= f->pts;
                    else
                        takeNext = second > first;
                }
                if (takeNext) {
                    fresh = true;
                    showPicture(f);
                    m_renderQueue.pop_front();
                    m_freePool.push_back(l);
                    taken = true;
                }
            } else if (m_poolSize == 1) {
                if (!fileSource || mediaPos > l->pts + l->duration) {
                    fresh = true;
                    showPicture(l);
                    m_renderQueue.pop_front();
                    m_freePool.push_back(l);
                    taken = true;
                }
            }
            if (!taken && m_current->pts != l->pts) {
                showPicture(l);
                fresh = true;
            }
        }
    }

    if (m_current->texture == 0 && shownTexture != 0 && m_state.load() != PS_PAUSING)
        m_current->texture = shownTexture;
    if (!m_drawn && (m_current->texture != 0 || shownTexture != 0))
        fresh = true;
    if (fresh)
        m_redrawMark = true;
    if (newPicture)
        *newPicture = fresh;
    if (force)
        return false;
    std::lock_guard<std::mutex> guard(m_queueLock);
    return !m_renderQueue.empty();
}

bool CVideoRender::IsFinished()
{
    const bool notSeeking = m_seeking.load() == 0;
    if (!m_decodeEnabled)
        return notSeeking && m_lastMediaPos >= m_duration;
    if (!m_renderEnabled || !m_renderItem)
        return m_endOfStream && notSeeking;
    if (!m_endOfStream || !notSeeking)
        return false;
    if (m_previewMode == 0 ? m_lastMediaPos < m_maxEnd : m_lastMediaPos < m_duration)
        return false;
    // A local file ends once a frame was taken and the clock reached the last one (a file whose
    // only frame sits at 0 ends too)
    if (m_sourceType == 2 && !((m_endPts >= 1 || m_maxEnd > 0) && m_lastMediaPos >= m_endPts))
        return false;
    return true;
}

bool CVideoRender::HasFrame(bool useRenderQueue)
{
    if (!m_renderEnabled || !m_renderItem)
        return true;
    if (useRenderQueue) {
        std::lock_guard<std::mutex> guard(m_queueLock);
        return !m_renderQueue.empty();
    }
    return m_decodeQueue && m_decodeQueue->count() > 0;
}

int64_t CVideoRender::GetPosition() const
{
    return (m_renderEnabled || m_renderItem) ? m_drawnPts : m_lastMediaPos;
}

int64_t CVideoRender::GetShownSince() const
{
    return (m_renderEnabled || m_renderItem) ? m_shownSince : m_lastMediaPos;
}

int64_t CVideoRender::GetDuration() const
{
    if (m_firstPassUs > 0)
        return (m_firstPassUs + 500) / 1000;
    return (m_renderEnabled && m_renderItem) ? m_maxEnd : m_lastMediaPos;
}

int64_t CVideoRender::NextPassBoundaryUs(int64_t afterUs) const
{
    for (int64_t bound : m_passBoundsUs)
        if (bound > afterUs)
            return bound;
    return -1;
}

int64_t CVideoRender::GetLag() const
{
    if (!m_renderEnabled || !m_renderItem || !m_fileClock)
        return 0;
    return m_fileClock->GetTime(false) - m_currentPts;
}

CVideoRender::VideoPicture CVideoRender::CurrentPicture() const
{
    return m_current ? *m_current : VideoPicture{};
}

std::deque<CVideoRender::VideoPicture> CVideoRender::RenderQueueSnapshot()
{
    std::deque<VideoPicture> copy;
    std::lock_guard<std::mutex> guard(m_queueLock);
    for (const VideoPicture *entry : m_renderQueue)
        copy.push_back(*entry);
    return copy;
}

std::u16string CVideoRender::GetStatusText()
{
    if (!m_decodeQueue)
        return m_statusText;
    std::string text;
    char line[256];
    std::snprintf(line, sizeof(line), "%-15s = %d/%d %" PRId64 "(ms)\r\n", "VideoQueue",
                  static_cast<int>(m_decodeQueue->count()), static_cast<int>(m_decodeQueue->capacity()),
                  m_decodeQueue->duration());
    text += line;
    std::snprintf(line, sizeof(line), "%-15s = %d/%d\r\n", "Play/Decode", m_uploadedCount,
                  static_cast<int>(m_decodeQueue->pushCount()));
    text += line;
    std::snprintf(line, sizeof(line), "%-15s = %s\r\n", "PlayStatus",
                  CTextConv::toUtf8(EngineUtils::playerStateName(m_state.load())).c_str());
    text += line;
    std::snprintf(line, sizeof(line), "%-15s = %s\r\n", "EndOfStream", m_endOfStream ? "true" : "false");
    text += line;
    std::snprintf(line, sizeof(line), "%-15s = %d/%d\r\n", "Drop/Break", static_cast<int>(m_dropCount),
                  static_cast<int>(m_breakCount));
    text += line;
    std::snprintf(line, sizeof(line), "%-15s = %d\r\n", "MinQueueSize/s", m_minQueueLength);
    text += line;
    std::snprintf(line, sizeof(line), "%-15s= %d(ms)\r\n", "MaxTextureTime/s", m_maxUploadTime);
    text += line;
    std::snprintf(line, sizeof(line), "%-15s = %d(ms)\r\n", "MaxRenderTime/s", m_maxDrawTime);
    text += line;
    if (m_pixelFormat >= 0) {
        const char *name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(m_pixelFormat));
        std::snprintf(line, sizeof(line), "%-15s = %s\r\n", "PixelFormat", name ? name : "");
        text += line;
    }
    if (m_current) {
        std::snprintf(line, sizeof(line), "%-15s = %lld/%lld\r\n", "CurrentPts",
                      static_cast<long long>(m_current->pts), static_cast<long long>(m_current->duration));
        text += line;
    }
    text += "\r\n";
    m_statusText = videorender::widen(text.c_str());
    return m_statusText;
}

void CVideoRender::AddAnimationParameters(CEffectInstance &instance, uint32_t now, EffectParamMap *parameters)
{
    const std::u16string &name = instance.CurrentSettings().effectName;
    if (name == u"Screen_blink") {
        const int32_t cycle = videorender::animationCycle(videorender::intParam(instance, u"period", 50));
        const int32_t on = static_cast<int32_t>(static_cast<float>(cycle) *
                                                static_cast<float>(videorender::intParam(instance, u"duration", 50)) *
                                                0.01f);
        const int32_t ramp = static_cast<int32_t>(static_cast<float>(on) *
                                                  static_cast<float>(videorender::intParam(instance, u"gradual", 25)) *
                                                  0.01f);
        float a = 0.0f;
        // A cycle of 0 (period 110) keeps the colour off
        if (cycle > 0) {
            const int64_t t = static_cast<int64_t>(now % static_cast<uint32_t>(cycle));
            if (t >= on)
                a = 0.0f;
            else if (t < ramp)
                a = static_cast<float>(t) / static_cast<float>(ramp);
            else if (t > on - ramp)
                a = static_cast<float>(on - t) / static_cast<float>(ramp);
            else
                a = 1.0f;
        }
        parameters->add("a", "FLOAT", videorender::floatText(a));
    } else if (name == u"Horse_race_lamp" || name == u"Roll") {
        const int32_t cycle = videorender::animationCycle(videorender::intParam(instance, u"period", 20));
        float offset = 0.0f;
        if (cycle > 0) {
            int64_t t = static_cast<int64_t>(now % static_cast<uint32_t>(cycle));
            const auto &params = instance.CurrentSettings().params;
            auto it = params.find(u"clockwise");
            const bool clockwise = it != params.end() && (it->second.value == u"TRUE" || it->second.value == u"true");
            if (!clockwise)
                t = cycle - t;
            offset = static_cast<float>(t) / static_cast<float>(cycle);
        }
        parameters->add("offset", "FLOAT", videorender::floatText(offset));
    } else if (name == u"ScrollText") {
        const int32_t type = videorender::intParam(instance, u"scrollType", 0);
        int32_t interval = videorender::intParam(instance, u"srcTexInterval", 0);
        const int32_t srcPerHeight = videorender::intParam(instance, u"srcTexPerHeight", 0);
        const int32_t srcTotalWidth = videorender::intParam(instance, u"srcTexTotalWidth", 0);
        const int32_t dstPerHeight = videorender::intParam(instance, u"dstTexPerHeight", 0);
        const int32_t dstTotalWidth = videorender::intParam(instance, u"dstTexTotalWidth", 0);
        const int32_t speed = videorender::intParam(instance, u"speed", 0);
        int32_t period = 0;
        int32_t offset = 0;
        if (type == 1 || type == 2) {
            if (interval == -1)
                interval = std::max(dstTotalWidth - srcTotalWidth, 0);
            period = srcTotalWidth + interval;
        } else if (type == 3 || type == 4) {
            if (interval == -1)
                interval = std::max(dstPerHeight - srcPerHeight, 0);
            period = srcPerHeight + interval;
        }
        // No scrolling (type 0), an unknown type or an empty period: offset 0
        if (period != 0 && (type >= 1 && type <= 4)) {
            const int64_t sum = static_cast<int64_t>(instance.Phase()) + speed;
            offset = static_cast<int32_t>(sum % period);
        }
        instance.SetPhase(offset);
        parameters->add("periodLength", "INT", videorender::intText(period));
        parameters->add("offset", "INT", videorender::intText(offset));
    }
}

void CVideoRender::drawPlaceholder(int64_t texture, const PointRect &destination, const char *technique,
                                   int32_t drawMode)
{
    if (!texture || !m_renderer)
        return;
    m_renderer->SetDrawMode(drawMode);
    const PointRect whole{};
    const DrawDescription description{"main", technique, nullptr, nullptr};
    m_renderer->DrawTexture(texture, whole, destination, description);
}

bool CVideoRender::ensureStage(CRenderItem *item, int index, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    int32_t w = 0;
    int32_t h = 0;
    item->EffectTextureSize(index, &w, &h);
    if (item->EffectTexture(index) && w == width && h == height)
        return true;
    if (item->EffectTexture(index))
        m_renderer->ReleaseTexture(item->EffectTexture(index));
    item->SetEffectTexture(index, 0);
    item->SetEffectTextureSize(index, 0, 0);
    int64_t texture = 0;
    if (!m_renderer->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1, &texture) ||
        !texture)
        return false;
    item->SetEffectTexture(index, texture);
    item->SetEffectTextureSize(index, width, height);
    return true;
}

bool CVideoRender::prepareStages(CRenderItem *item, ItemDrawParams *, PointRect *sourceQuad, bool *direct, int *index)
{
    *direct = true;
    *index = 0;
    item->SetEffectTextureIndex(0);
    const int32_t pictureWidth = m_current->width;
    const int32_t pictureHeight = m_current->height;
    int32_t stageWidth = static_cast<int32_t>(std::lround(SceneGeometry::TopEdgeLength(*sourceQuad)));
    int32_t stageHeight = static_cast<int32_t>(std::lround(SceneGeometry::SideEdgeLength(*sourceQuad)));
    bool resized = true;
    if (stageWidth == 0 || stageHeight == 0 || (stageWidth == pictureWidth && stageHeight == pictureHeight)) {
        stageWidth = pictureWidth;
        stageHeight = pictureHeight;
        resized = false;
    }

    const char *technique = videorender::preRenderTechnique(m_renderer->GetTextureKind(m_current->texture));
    if (resized || technique) {
        if (ensureStage(item, *index, stageWidth, stageHeight) &&
            m_renderer->SetRenderTarget(RTK_TEXTURE, item->EffectTexture(*index))) {
            m_renderer->ClearTarget(0);
            m_renderer->SetDrawMode(1);
            const DrawDescription description{"main", technique ? technique : "TextureColor_2D_Tech", nullptr,
                                              nullptr};
            m_renderer->DrawTexture(m_current->texture, *sourceQuad,
                                    SceneGeometry::BoxRect(0, 0, stageWidth, stageHeight), description);
            *direct = false;
            *index = 1 - *index;
            *sourceQuad = PointRect{};
        }
    }

    for (const RenderItemEffect &entry : item->CurrentEffects()) {
        if (entry.enabled == 0)
            continue;
        auto *instance = dynamic_cast<CEffectInstance *>(entry.effect);
        if (!instance)
            continue;
        const EffectSettings &settings = instance->CurrentSettings();
        if (settings.outputWidth != 0 && settings.outputHeight != 0) {
            stageWidth = settings.outputWidth;
            stageHeight = settings.outputHeight;
        }
        // A stage that cannot be made is passed over
        if (!ensureStage(item, *index, stageWidth, stageHeight) ||
            !m_renderer->SetRenderTarget(RTK_TEXTURE, item->EffectTexture(*index)))
            continue;
        m_renderer->ClearTarget(settings.clearColor);
        const int64_t source = *direct ? m_current->texture : item->EffectTexture(1 - *index);
        const std::string effectName = CTextConv::toUtf8(settings.effectName);
        auto *codeEffect = static_cast<ICodeEffect *>(instance->CompiledEffect());
        if (!codeEffect) {
            codeEffect = m_renderer->CreateCodeEffect(effectName.c_str());
            if (codeEffect)
                instance->SetCompiledEffect(codeEffect, &videorender::releaseCodeEffect);
        }
        if (codeEffect) {
            for (const auto &param : settings.params)
                codeEffect->setParam(param.second.type, CTextConv::toUtf8(param.second.name).c_str(),
                                     CTextConv::toUtf8(param.second.value).c_str());
            codeEffect->render(m_renderer->GetTextureResource(source));
        } else {
            const uint32_t now = CEffectBinding::clockNow();
            EffectParamMap parameters = CEffectBinding::buildParameterSet(*instance, stageWidth, stageHeight, now);
            AddAnimationParameters(*instance, now, &parameters);
            m_renderer->SetAlphaBlend(0);
            m_renderer->SetDrawMode(1);
            const DrawDescription description{effectName.c_str(), "main", nullptr, &parameters};
            m_renderer->DrawTexture(source, PointRect{}, SceneGeometry::BoxRect(0, 0, stageWidth, stageHeight),
                                    description);
            m_renderer->SetAlphaBlend(1);
        }
        *direct = false;
        *index = 1 - *index;
        *sourceQuad = PointRect{};
    }
    item->SetEffectTextureIndex(*index);
    return true;
}

bool CVideoRender::Draw(int64_t position, ItemDrawParams *params, const PointRect &sourceQuad,
                        const PointRect &destinationQuad, const PLAY_PROPERTY &playRecord, bool visible, bool waterMark,
                        int64_t, IZorvaneRenderItem *item, int32_t openState)
{
    if (m_stopped.load())
        return false;
    const int64_t playLength = playRecord.llDuration;
    const bool fileSource = m_sourceType == 2 || m_sourceType == 4;
    // A live source without a known length is shown for as long as it runs
    const bool withinLength = position >= 0 && (playLength <= 0 || position < playLength);
    const bool shown = fileSource ? (position >= 0 && !m_completed) : withinLength;
    auto *renderItem = dynamic_cast<CRenderItem *>(item);

    if (openState < 0 || m_audioOnly) {
        int32_t drawMode = 2;
        if (renderItem) {
            auto *target = dynamic_cast<CRenderTarget *>(renderItem->current().destination);
            if (target && target->Kind() == CRenderTarget::KindWindow)
                drawMode = 1;
        }
        if (openState < 0) {
            if (shown && visible && m_videoShown) {
                drawPlaceholder(m_failedPicture, destinationQuad, "TextureColor_3D_Tech", drawMode);
                return true;
            }
        } else if (m_audioPictureShown && shown && visible && m_videoShown) {
            drawPlaceholder(m_audioPicture, destinationQuad, "TextureColor_2D_Tech", drawMode);
            return true;
        }
        return false;
    }

    if (!m_current || !m_current->texture || !m_renderer || !m_videoShown)
        return false;
    if ((m_sourceType == 1 || m_sourceType == 3) && !withinLength)
        return false;

    if (m_drawnPts != m_current->pts)
        m_shownSince = position;
    m_drawnPts = m_current->pts;
    if (params) {
        params->sourceWidth = m_current->width;
        params->sourceHeight = m_current->height;
        if (!m_limitedRange)
            params->rangeExpansion = 0;
    }

    const uint32_t t0 = tickNow();
    if (visible) {
        const bool toWindow = CEngineFlags::drawingToWindow.load();
        int32_t savedKind = 0;
        int64_t savedTarget = 0;
        RenderViewport savedViewport{0, 0, 0, 0};
        m_renderer->GetRenderTarget(&savedKind, &savedTarget);
        if (!toWindow)
            m_renderer->GetViewport(&savedViewport);

        PointRect source = sourceQuad;
        if (renderItem) {
            const bool stageGone = !m_preparedDirect && !renderItem->EffectTexture(1 - m_preparedIndex);
            if (m_redrawMark || renderItem != m_preparedItem || stageGone) {
                m_redrawMark = false;
                m_preparedItem = renderItem;
                prepareStages(renderItem, params, &source, &m_preparedDirect, &m_preparedIndex);
            }
        } else {
            m_preparedDirect = true;
            m_preparedItem = nullptr;
        }

        m_renderer->SetRenderTarget(savedKind, savedTarget);
        if (!toWindow)
            m_renderer->SetViewport(savedViewport);

        int64_t result = m_current->texture;
        if (!m_preparedDirect && renderItem) {
            result = renderItem->EffectTexture(1 - m_preparedIndex);
            source = PointRect{};
        } else {
            source = sourceQuad;
        }
        m_renderer->SetDrawMode(toWindow ? 1 : 2);
        const DrawDescription description{"main", "auto", params, nullptr};
        m_renderer->DrawTexture(result, source, destinationQuad, description);

        if (waterMark && m_watermarkPicture) {
            m_renderer->SetDrawMode(1);
            const DrawDescription mark{"main", "TextureColor_2D_Tech", nullptr, nullptr};
            m_renderer->DrawTexture(m_watermarkPicture, PointRect{}, destinationQuad, mark);
        }
        m_drawn = true;
    }

    const uint32_t now = tickNow();
    const int32_t elapsed = static_cast<int32_t>(now - t0);
    m_lastDrawTime = elapsed;
    if (now - m_drawWindowStart >= 1000) {
        m_drawWindowStart = now;
        m_maxDrawTime = elapsed;
    } else {
        m_maxDrawTime = std::max(m_maxDrawTime, elapsed);
    }
    return visible;
}
