#include "crendertarget.h"

#include "ccallrecord.h"
#include "ctextconv.h"

bool RenderTargetProperties::operator==(const RenderTargetProperties &o) const
{
    return name == o.name && window == o.window && width == o.width && height == o.height &&
           backColor == o.backColor && waterMark == o.waterMark && testOutput == o.testOutput &&
           preventCrash == o.preventCrash && syncTimestamp == o.syncTimestamp && captureToMobile == o.captureToMobile &&
           fps == o.fps && outputDisplayNo == o.outputDisplayNo && printOutputDisplayNo == o.printOutputDisplayNo &&
           visible == o.visible && spliceRows == o.spliceRows && spliceColumns == o.spliceColumns;
}

CRenderTarget::CRenderTarget() : CUnknownImpl(u"RenderTarget") {}

CRenderTarget::~CRenderTarget() = default;

template <class F>
HRESULT CRenderTarget::write(F change)
{
    writePending([&] { change(m_pending); });
    return S_OK;
}

HRESULT CRenderTarget::SetName(const char16_t *name)
{
    const std::string narrow = CTextConv::toUtf8(name);
    ENGINE_TRACE_ARGS("CRenderTarget::SetName", "Name[%s]", narrow.c_str());
    return write([&](RenderTargetProperties &p) { p.name = name ? name : u""; });
}

HRESULT CRenderTarget::BindCanvas()
{
    ENGINE_TRACE("CRenderTarget::BindCanvas");
    m_kind = KindCanvas;
    return S_OK;
}

HRESULT CRenderTarget::BindRealTexture()
{
    ENGINE_TRACE("CRenderTarget::BindRealTexture");
    m_kind = KindRealTexture;
    return S_OK;
}

HRESULT CRenderTarget::BindWindow(HWND window)
{
    ENGINE_TRACE_ARGS("CRenderTarget::BindWindow", "HWND[0x%lx]", static_cast<unsigned long>(window));
    m_kind = KindWindow;
    return write([&](RenderTargetProperties &p) { p.window = window; });
}

HRESULT CRenderTarget::SetSize(int32_t width, int32_t height)
{
    return write([&](RenderTargetProperties &p) {
        p.width = width;
        p.height = height;
    });
}

HRESULT CRenderTarget::GetSize(int32_t *width, int32_t *height)
{
    if (width)
        *width = m_currentWidth.load();
    if (height)
        *height = m_currentHeight.load();
    return S_OK;
}

HRESULT CRenderTarget::SetBackColor(uint32_t color)
{
    ENGINE_TRACE_ARGS("CRenderTarget::SetBackColor", "Color[%x]", color);
    return write([&](RenderTargetProperties &p) { p.backColor = color; });
}

HRESULT CRenderTarget::SetPreventCrash(int32_t on)
{
    ENGINE_TRACE("CRenderTarget::SetPreventCrash");
    return write([&](RenderTargetProperties &p) { p.preventCrash = on; });
}

HRESULT CRenderTarget::SetCaptureToMobile(int32_t on)
{
    ENGINE_TRACE("CRenderTarget::SetCaptureToMobile");
    return write([&](RenderTargetProperties &p) { p.captureToMobile = on; });
}

HRESULT CRenderTarget::SetWaterMark(int32_t on)
{
    ENGINE_TRACE("CRenderTarget::SetWaterMark");
    return write([&](RenderTargetProperties &p) { p.waterMark = on; });
}

HRESULT CRenderTarget::SetTestOutput(int32_t on)
{
    ENGINE_TRACE("CRenderTarget::SetTestOutput");
    return write([&](RenderTargetProperties &p) { p.testOutput = on; });
}

HRESULT CRenderTarget::SetSyncTimestamp(int32_t on)
{
    ENGINE_TRACE("CRenderTarget::SetSyncTimestamp");
    return write([&](RenderTargetProperties &p) { p.syncTimestamp = on; });
}

HRESULT CRenderTarget::SetFPS(int32_t fps)
{
    ENGINE_TRACE("CRenderTarget::SetFPS");
    return write([&](RenderTargetProperties &p) { p.fps = fps; });
}

HRESULT CRenderTarget::SetOutputDisplayNo(int32_t number)
{
    ENGINE_TRACE("CRenderTarget::SetOutputDisplayNo");
    return write([&](RenderTargetProperties &p) { p.outputDisplayNo = number; });
}

HRESULT CRenderTarget::PrintOutputDisplayNo(int32_t on)
{
    ENGINE_TRACE("CRenderTarget::PrintOutputDisplayNo");
    return write([&](RenderTargetProperties &p) { p.printOutputDisplayNo = on; });
}

HRESULT CRenderTarget::SetVisible(int32_t visible)
{
    ENGINE_TRACE("CRenderTarget::SetVisible");
    return write([&](RenderTargetProperties &p) { p.visible = visible; });
}

HRESULT CRenderTarget::SetSpliceMode(int32_t rows, int32_t columns)
{
    ENGINE_TRACE("CRenderTarget::SetSpliceMode");
    return write([&](RenderTargetProperties &p) {
        p.spliceRows = rows;
        p.spliceColumns = columns;
    });
}

bool CRenderTarget::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    const bool changed = m_pending != m_current;
    if (changed) {
        m_current = m_pending;
        m_currentWidth = m_current.width;
        m_currentHeight = m_current.height;
    }
    EndRead();
    return changed;
}
