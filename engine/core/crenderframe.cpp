#include "crenderframe.h"

#include "ccallrecord.h"
#include "izorvanerenderobject.h"

#include <algorithm>

CRenderFrame::CRenderFrame() : CUnknownImpl(u"RenderFrame")
{
    m_state.name = u"Frame";
}

CRenderFrame::~CRenderFrame()
{
    if (m_pendingFpsSource)
        m_pendingFpsSource->Release();
    if (m_currentFpsSource)
        m_currentFpsSource->Release();
}

HRESULT CRenderFrame::SetName(const char16_t *name)
{
    ENGINE_TRACE("CRenderFrame::SetName");
    std::lock_guard<std::mutex> guard(m_lock);
    m_state.name = name ? name : u"";
    return S_OK;
}

HRESULT CRenderFrame::SetFrameProperty(const FRAME_PROPERTY *property)
{
    if (property) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_state.property = *property;
    }
    return S_OK;
}

HRESULT CRenderFrame::AddItem(const char16_t *text, int32_t fontSize, int32_t textColor, int32_t backColor,
                              int32_t width, int32_t height, int32_t visible, int32_t hAlign, int32_t vAlign)
{
    FrameLabel next;
    next.text = text ? text : u"";
    next.fontSize = fontSize;
    next.textColor = textColor;
    next.backColor = backColor;
    next.width = width;
    next.height = height;
    next.visible = visible;
    next.hAlign = hAlign;
    next.vAlign = vAlign;
    std::lock_guard<std::mutex> guard(m_lock);
    if (text) {
        auto it = std::find_if(m_labels.begin(), m_labels.end(), [&](const FrameLabel &l) { return l.text == next.text; });
        if (it != m_labels.end())
            m_labels.erase(it);
    }
    m_labels.push_back(std::move(next));
    return S_OK;
}

template <class F>
HRESULT CRenderFrame::label(const char16_t *text, F change)
{
    if (!text)
        return S_FALSE;
    const std::u16string key = text;
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = std::find_if(m_labels.begin(), m_labels.end(), [&](const FrameLabel &l) { return l.text == key; });
    if (it == m_labels.end())
        return S_FALSE;
    change(it);
    return S_OK;
}

HRESULT CRenderFrame::SetItemFontSize(const char16_t *text, int32_t size)
{
    return label(text, [&](auto it) { it->fontSize = size; });
}

HRESULT CRenderFrame::SetItemVisible(const char16_t *text, int32_t visible)
{
    return label(text, [&](auto it) { it->visible = visible; });
}

HRESULT CRenderFrame::SetItemColor(const char16_t *text, int32_t textColor, int32_t backColor)
{
    return label(text, [&](auto it) {
        it->textColor = textColor;
        it->backColor = backColor;
    });
}

HRESULT CRenderFrame::SetItemSize(const char16_t *text, int32_t width, int32_t height)
{
    return label(text, [&](auto it) {
        it->width = width;
        it->height = height;
    });
}

HRESULT CRenderFrame::SetItemAlign(const char16_t *text, int32_t hAlign, int32_t vAlign)
{
    return label(text, [&](auto it) {
        it->hAlign = hAlign;
        it->vAlign = vAlign;
    });
}

HRESULT CRenderFrame::RemoveItem(const char16_t *text)
{
    return label(text, [&](auto it) { m_labels.erase(it); });
}

HRESULT CRenderFrame::SetItemText(const char16_t *text, const char16_t *newText)
{
    return label(text, [&](auto it) { it->text = newText ? newText : u""; });
}

HRESULT CRenderFrame::SetFramePassIndex(int32_t index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state.property.passIndex = index;
    return S_OK;
}

HRESULT CRenderFrame::SetFramePropertySecond(int32_t value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state.property.width = value;
    return S_OK;
}

HRESULT CRenderFrame::SetFrameColor(int32_t color)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state.property.color = color;
    return S_OK;
}

HRESULT CRenderFrame::SetFPSVisible(int32_t visible)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state.fpsVisible = visible;
    return S_OK;
}

HRESULT CRenderFrame::SetFPSSource(IZorvaneRenderObject *source)
{
    BeginWrite();
    if (source != m_pendingFpsSource) {
        if (source)
            source->AddRef();
        if (m_pendingFpsSource)
            m_pendingFpsSource->Release();
        m_pendingFpsSource = source;
    }
    EndWrite();
    return S_OK;
}

HRESULT CRenderFrame::SetShowCoordinates(int32_t show)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state.showCoordinates = show;
    return S_OK;
}

HRESULT CRenderFrame::SetRect(const PointRect *rect)
{
    if (rect) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_state.coordinateRect = *rect;
    }
    return S_OK;
}

HRESULT CRenderFrame::SetLabelColor(int32_t color)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state.labelColor = color;
    return S_OK;
}

bool CRenderFrame::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    const bool changed = m_pendingFpsSource != m_currentFpsSource;
    if (changed) {
        if (m_pendingFpsSource)
            m_pendingFpsSource->AddRef();
        if (m_currentFpsSource)
            m_currentFpsSource->Release();
        m_currentFpsSource = m_pendingFpsSource;
    }
    EndRead();
    return changed;
}

FrameState CRenderFrame::state()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_state;
}

std::vector<FrameLabel> CRenderFrame::labels()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_labels;
}
