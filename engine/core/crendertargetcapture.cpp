#include "crendertargetcapture.h"

#include "inputreferences.h"

#include "ccallrecord.h"
#include "ivideorender.h"
#include "izorvanerenderobject.h"

#include <utility>
#include "sceneimage.h"

CRenderTargetCapture::CRenderTargetCapture(std::shared_ptr<IVideoRender> renderer)
    : CBaseObject(u"RenderTargetCapture"), m_renderer(std::move(renderer))
{
}

CRenderTargetCapture::~CRenderTargetCapture()
{
    dropReferences(m_pending);
    dropReferences(m_current);
    if (m_renderer) {
        if (m_captureTexture)
            m_renderer->ReleaseTexture(m_captureTexture);
        for (const QueuedFrame &frame : m_frameQueue)
            if (frame.texture)
                m_renderer->ReleaseTexture(frame.texture);
        for (int64_t texture : m_freeTextures)
            m_renderer->ReleaseTexture(texture);
    }
    m_frameQueue.clear();
    m_freeTextures.clear();
    m_renderer.reset();
}

void CRenderTargetCapture::holdReferences(const CaptureSettings &settings)
{
    InputReferences::hold(settings.inputs, settings.inputCount, settings.ptsReferFile);
}

void CRenderTargetCapture::dropReferences(CaptureSettings &settings)
{
    InputReferences::drop(settings.inputs, settings.inputCount, settings.ptsReferFile);
}

HRESULT CRenderTargetCapture::SetCaptureFPS(int32_t fps)
{
    ENGINE_TRACE_ARGS("CRenderTargetCapture::SetCaptureFPS", "FPS[%d]", fps);
    writePending([&] { m_pending.captureFps = fps; });
    return S_OK;
}

HRESULT CRenderTargetCapture::SetCaptureInput(IZorvaneRenderObject *const *inputs, const PointRect *sourceRects,
                                              const PointRect *destinationRects, uint32_t count)
{
    ENGINE_TRACE_ARGS("CRenderTargetCapture::SetCaptureInput", "Count[%u]", count);
    if (!inputs || !sourceRects || !destinationRects || count > CaptureSettings::kMaxInputs)
        return E_FAIL;
    for (uint32_t i = 0; i < count; ++i)
        if (inputs[i])
            inputs[i]->AddRef();
    BeginWrite();
    IZorvaneRenderObject *previous[CaptureSettings::kMaxInputs] = {};
    const int32_t previousCount = m_pending.inputCount;
    for (int32_t i = 0; i < previousCount; ++i)
        previous[i] = m_pending.inputs[i];
    for (uint32_t i = 0; i < CaptureSettings::kMaxInputs; ++i) {
        m_pending.inputs[i] = i < count ? inputs[i] : nullptr;
        m_pending.inputSourceRects[i] = i < count ? sourceRects[i] : PointRect{};
        m_pending.inputDestinationRects[i] = i < count ? destinationRects[i] : PointRect{};
    }
    m_pending.inputCount = static_cast<int32_t>(count);
    EndWrite();
    for (int32_t i = 0; i < previousCount; ++i)
        if (previous[i])
            previous[i]->Release();
    return S_OK;
}

HRESULT CRenderTargetCapture::SetEnable(int32_t enable)
{
    ENGINE_TRACE_ARGS("CRenderTargetCapture::SetEnable", "Enable[%d]", enable);
    writePending([&] { m_pending.enabled = enable; });
    return S_OK;
}

HRESULT CRenderTargetCapture::SetPtsReferFile(IZorvaneRenderObject *object)
{
    ENGINE_TRACE("CRenderTargetCapture::SetPtsReferFile");
    if (object)
        object->AddRef();
    IZorvaneRenderObject *previous = nullptr;
    writePending([&] { previous = std::exchange(m_pending.ptsReferFile, object); });
    if (previous)
        previous->Release();
    return S_OK;
}

HRESULT CRenderTargetCapture::SetTargetTextureSize(int32_t width, int32_t height)
{
    ENGINE_TRACE_ARGS("CRenderTargetCapture::SetTargetTextureSize", "Size[%d x %d]", width, height);
    writePending([&] {
        m_pending.textureWidth = width;
        m_pending.textureHeight = height;
    });
    return S_OK;
}

bool CRenderTargetCapture::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    CaptureSettings previous = m_current;
    holdReferences(m_pending);
    m_current = m_pending;
    dropReferences(previous);
    EndRead();
    return true;
}

bool CRenderTargetCapture::takeCaptureSlot(int64_t renderClock)
{
    // A rate of 0 or less captures nothing
    if (m_current.captureFps <= 0)
        return false;
    const int64_t interval = 1000 / m_current.captureFps;
    if (m_lastCaptureTime != 0) {
        const auto passed = static_cast<uint32_t>(static_cast<uint32_t>(renderClock) -
                                                  static_cast<uint32_t>(m_lastCaptureTime));
        if (passed < static_cast<uint32_t>(interval))
            return false;
        m_lastCaptureTime += interval;
    } else {
        m_lastCaptureTime = renderClock;
    }
    return true;
}

void CRenderTargetCapture::PushFrame(int64_t texture, int64_t pts)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_frameQueue.push_back({texture, pts});
}

size_t CRenderTargetCapture::QueuedFrameCount()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_frameQueue.size();
}

int64_t CRenderTargetCapture::PopFreeTexture()
{
    std::lock_guard<std::mutex> guard(m_freeLock);
    if (m_freeTextures.empty())
        return 0;
    const int64_t texture = m_freeTextures.front();
    m_freeTextures.pop_front();
    return texture;
}

bool CRenderTargetCapture::ReadFrame(uint8_t *buffer, int32_t *size, int64_t *pts, int32_t *width, int32_t *height)
{
    ENGINE_TRACE("CRenderTargetCapture::ReadFrame");
    if (!buffer || !size)
        return false;
    QueuedFrame frame{0, 0};
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        if (m_frameQueue.empty())
            return false;
        frame = m_frameQueue.front();
        m_frameQueue.pop_front();
    }
    if (pts)
        *pts = frame.pts;
    if (!frame.texture)
        return false;
    bool read = false;
    int32_t w = 0;
    int32_t h = 0;
    if (m_renderer && m_renderer->GetTextureSize(frame.texture, &w, &h)) {
        if (width)
            *width = w;
        if (height)
            *height = h;
        const size_t bytes = SceneImage::imageBytes(w, h, 4);
        const size_t capacity = *size > 0 ? static_cast<size_t>(*size) : 0;
        if (bytes != 0 && capacity >= bytes) {
            int32_t readSize = *size;
            read = m_renderer->ReadTexture(frame.texture, nullptr, buffer, 0, &readSize);
        }
        if (bytes != 0 && bytes <= static_cast<size_t>(INT32_MAX))
            *size = static_cast<int32_t>(bytes);
    }
    std::lock_guard<std::mutex> guard(m_freeLock);
    m_freeTextures.push_back(frame.texture);
    return read;
}
