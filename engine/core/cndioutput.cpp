#include "cndioutput.h"
#include "cthreadsignalstack.h"

#include "ccallrecord.h"
#include "crendertargetcapture.h"
#include "ctextconv.h"
#include "izorvanemedia.h"

#include "platform/ndi/Processing.NDI.Lib.h"

#include <chrono>

CNdiOutput::CNdiOutput() : CUnknownImpl(u"NdiOutput") {}

CNdiOutput::CNdiOutput(const OutputServices &) : CNdiOutput() {}

CNdiOutput::~CNdiOutput()
{
    stopSending();
    if (CRenderTargetCapture *capture = m_capture.exchange(nullptr))
        capture->Release();
    if (m_initialized)
        NDIlib_destroy();
}

void CNdiOutput::attachCapture(CRenderTargetCapture *capture)
{
    if (CRenderTargetCapture *old = m_capture.exchange(capture))
        old->Release();
}

CRenderTargetCapture *CNdiOutput::detachCapture()
{
    // The sending thread reads from the capture: it ends before the capture is handed back
    std::lock_guard<std::mutex> guard(m_lock);
    stopSending();
    return m_capture.exchange(nullptr);
}

CRenderTargetCapture *CNdiOutput::capture() const
{
    return m_capture.load();
}

HRESULT CNdiOutput::SetVideoInput(IZorvaneRenderObject *const *inputs, const PointRect *placements,
                                  const PointRect *secondPlacements, uint32_t count)
{
    ENGINE_TRACE_ARGS("CNdiOutput::SetVideoInput", "Count[%u]", count);
    if (!inputs || !placements || count > CaptureSettings::kMaxInputs)
        return E_FAIL;
    if (CRenderTargetCapture *target = capture())
        target->SetCaptureInput(inputs, placements, secondPlacements ? secondPlacements : placements, count);
    return S_OK;
}

HRESULT CNdiOutput::SetAudioInput(IZorvaneMedia *)
{
    ENGINE_TRACE("CNdiOutput::SetAudioInput");
    return S_OK;
}

HRESULT CNdiOutput::SetReferFile(IZorvaneMedia *media)
{
    ENGINE_TRACE("CNdiOutput::SetReferFile");
    if (!media)
        return E_FAIL;
    if (CRenderTargetCapture *target = capture())
        target->SetPtsReferFile(media);
    return S_OK;
}

HRESULT CNdiOutput::SetEncodeDuration(int32_t)
{
    ENGINE_TRACE("CNdiOutput::SetEncodeDuration");
    return S_OK;
}

HRESULT CNdiOutput::SetVideoEncodeParam(int32_t codec, int32_t width, int32_t height, double frameRate, int32_t)
{
    ENGINE_TRACE_ARGS("CNdiOutput::SetVideoEncodeParam", "Codec[%d] Size[%dx%d] FPS[%f]", codec, width, height,
                      frameRate);
    // Frame rates below 1 would give a capture rate of 0
    if (width <= 0 || height <= 0 || !(frameRate >= 1.0))
        return E_FAIL;
    if (CRenderTargetCapture *target = capture()) {
        target->SetTargetTextureSize(width, height);
        target->SetCaptureFPS(static_cast<int32_t>(frameRate));
        m_width = width;
        m_height = height;
    }
    return S_OK;
}

HRESULT CNdiOutput::SetVideoEncodeParamEx(int32_t codec, int32_t width, int32_t height, double frameRate,
                                          int32_t bitRate, int32_t)
{
    return SetVideoEncodeParam(codec, width, height, frameRate, bitRate);
}

HRESULT CNdiOutput::SetAudioEncodeParam(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    ENGINE_TRACE("CNdiOutput::SetAudioEncodeParam");
    return S_OK;
}

HRESULT CNdiOutput::SetMuxFormat(const char16_t *)
{
    ENGINE_TRACE("CNdiOutput::SetMuxFormat");
    return S_OK;
}

HRESULT CNdiOutput::SetOutputUrl(const char16_t *url)
{
    ENGINE_TRACE("CNdiOutput::SetOutputUrl");
    std::lock_guard<std::mutex> guard(m_lock);
    m_name = url ? std::u16string(url) : std::u16string();
    return S_OK;
}

HRESULT CNdiOutput::GetTcpUrl(const char16_t *, BSTR *)
{
    ENGINE_TRACE("CNdiOutput::GetTcpUrl");
    return S_OK;
}

HRESULT CNdiOutput::SetAudioCaptureDeviceIndex(int32_t)
{
    ENGINE_TRACE("CNdiOutput::SetAudioCaptureDeviceIndex");
    return S_OK;
}

HRESULT CNdiOutput::Start()
{
    ENGINE_TRACE("CNdiOutput::Start");
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_initialized) {
        if (!NDIlib_initialize())
            return E_FAIL;
        m_initialized = true;
    }
    CRenderTargetCapture *target = capture();
    if (!target)
        return E_FAIL;
    if (!m_sender) {
        const std::string name = CTextConv::toUtf8(m_name);
        NDIlib_send_create_t settings{};
        settings.p_ndi_name = name.c_str();
        settings.p_groups = nullptr;
        settings.clock_video = true;
        settings.clock_audio = true;
        m_sender = NDIlib_send_create(&settings);
        // Without a sender the thread has nothing to send to
        if (!m_sender)
            return E_FAIL;
    }
    target->SetEnable(1);
    if (!m_thread.joinable()) {
        m_stop = false;
        m_thread = std::thread([this] {
            CThreadSignalStack::prepare();
            sendLoop();
        });
    }
    return S_OK;
}

void CNdiOutput::stopSending()
{
    if (CRenderTargetCapture *target = capture())
        target->SetEnable(0);
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_sender) {
        NDIlib_send_destroy(m_sender);
        m_sender = nullptr;
    }
}

HRESULT CNdiOutput::Stop()
{
    ENGINE_TRACE("CNdiOutput::Stop");
    std::lock_guard<std::mutex> guard(m_lock);
    stopSending();
    return S_OK;
}

std::string CNdiOutput::announcedName() const
{
    if (!m_sender)
        return std::string();
    const NDIlib_source_t *source = NDIlib_send_get_source_name(m_sender);
    return source && source->p_ndi_name ? source->p_ndi_name : std::string();
}

std::string CNdiOutput::announcedUrl() const
{
    if (!m_sender)
        return std::string();
    const NDIlib_source_t *source = NDIlib_send_get_source_name(m_sender);
    return source && source->p_url_address ? source->p_url_address : std::string();
}

void CNdiOutput::sendLoop()
{
    NDIlib_video_frame_v2_t frame{};
    frame.FourCC = NDIlib_FourCC_video_type_UYVY;
    frame.frame_rate_N = 30000;
    frame.frame_rate_D = 1001;
    frame.picture_aspect_ratio = 0;
    frame.frame_format_type = NDIlib_frame_format_type_progressive;
    frame.timecode = NDIlib_send_timecode_synthesize;
    frame.line_stride_in_bytes = 0;
    frame.p_metadata = nullptr;
    frame.timestamp = 0;
    while (!m_stop.load()) {
        const size_t needed = static_cast<size_t>(m_width.load()) * static_cast<size_t>(m_height.load()) * 4;
        if (m_buffer.size() < needed) {
            m_buffer.clear();
            m_buffer.shrink_to_fit();
            m_buffer.resize(needed);
        }
        CRenderTargetCapture *target = capture();
        int32_t size = static_cast<int32_t>(m_buffer.size());
        int64_t pts = 0;
        int32_t width = 0;
        int32_t height = 0;
        const bool got = target && !m_buffer.empty() && target->ReadFrame(m_buffer.data(), &size, &pts, &width, &height);
        if (!got) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        frame.xres = width;
        frame.yres = height;
        frame.FourCC = NDIlib_FourCC_video_type_BGRX;
        frame.p_data = m_buffer.data();
        NDIlib_send_send_video_v2(m_sender, &frame);
        ++m_framesSent;
    }
}
