#include "crenderitem.h"

#include "ccallrecord.h"
#include "cplaystatusevent.h"
#include "izorvanerenderobject.h"

#include <cstring>

bool RenderItemProperties::operator==(const RenderItemProperties &o) const
{
    return name == o.name && visible == o.visible && waterMark == o.waterMark && alphaChannel == o.alphaChannel &&
           std::memcmp(&videoProperty, &o.videoProperty, sizeof(videoProperty)) == 0 && reserved == o.reserved &&
           source == o.source && std::memcmp(&sourceRect, &o.sourceRect, sizeof(sourceRect)) == 0 &&
           destination == o.destination && std::memcmp(&destinationRect, &o.destinationRect, sizeof(PointRect)) == 0;
}

CRenderItem::CRenderItem() : CBaseObject(u"RenderIterm") {}

CRenderItem::~CRenderItem()
{
    swapReference(m_pending.source, nullptr);
    swapReference(m_pending.destination, nullptr);
    swapReference(m_current.source, nullptr);
    swapReference(m_current.destination, nullptr);
    EnginePlayStatus status{23, PSC_RENDER_ITEM, reinterpret_cast<intptr_t>(static_cast<IZorvaneRenderItem *>(this)), 0};
    CPlayStatusEvent::postRecord(status, true);
}

void CRenderItem::swapReference(IZorvaneRenderObject *&slot, IZorvaneRenderObject *object)
{
    if (slot == object)
        return;
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}

HRESULT CRenderItem::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IZorvaneRenderItem *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t CRenderItem::AddRef()
{
    return addRef();
}

uint32_t CRenderItem::Release()
{
    return CBaseObject::Release();
}

HRESULT CRenderItem::SetMedia(IZorvaneRenderObject *source, const PointRect *sourceRect,
                              IZorvaneRenderObject *destination, const PointRect *destinationRect)
{
    ENGINE_TRACE("CRenderItem::SetMedia");
    BeginWrite();
    swapReference(m_pending.source, source);
    swapReference(m_pending.destination, destination);
    if (sourceRect)
        m_pending.sourceRect = *sourceRect;
    if (destinationRect)
        m_pending.destinationRect = *destinationRect;
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::GetRect(IZorvaneRenderObject **source, PointRect *sourceRect, IZorvaneRenderObject **destination,
                             PointRect *destinationRect)
{
    ENGINE_TRACE("CRenderItem::GetRect");
    std::lock_guard<std::mutex> guard(m_currentLock);
    if (source)
        *source = m_current.source;
    if (sourceRect)
        *sourceRect = m_current.sourceRect;
    if (destination)
        *destination = m_current.destination;
    if (destinationRect)
        *destinationRect = m_current.destinationRect;
    return S_OK;
}

HRESULT CRenderItem::SetName(const char16_t *name)
{
    ENGINE_TRACE("CRenderItem::SetName");
    BeginWrite();
    m_pending.name = name ? name : u"";
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::SetWaterMark(int32_t on)
{
    ENGINE_TRACE("CRenderItem::SetWaterMark");
    BeginWrite();
    m_pending.waterMark = on;
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::SetAlphaChannelEnabled(int32_t on)
{
    ENGINE_TRACE("CRenderItem::SetAlphaChannelEnabled");
    BeginWrite();
    m_pending.alphaChannel = on;
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::SetVisible(int32_t visible)
{
    ENGINE_TRACE("CRenderItem::SetVisible");
    BeginWrite();
    m_pending.visible = visible;
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::SetVideoProperty(const VIDEO_PROPERTY *property)
{
    ENGINE_TRACE("CRenderItem::SetVideoProperty");
    if (!property)
        return S_OK;
    BeginWrite();
    m_pending.videoProperty = *property;
    EndWrite();
    return S_OK;
}

HRESULT CRenderItem::GetVideoProperty(VIDEO_PROPERTY *property)
{
    if (!property)
        return E_POINTER;
    BeginWrite();
    *property = m_pending.videoProperty;
    EndWrite();
    return S_OK;
}

bool CRenderItem::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    const bool changed = m_pending != m_current;
    if (changed) {
        IZorvaneRenderObject *oldSource = m_current.source;
        IZorvaneRenderObject *oldDestination = m_current.destination;
        {
            std::lock_guard<std::mutex> guard(m_currentLock);
            m_current = m_pending;
        }
        if (m_current.source)
            m_current.source->AddRef();
        if (m_current.destination)
            m_current.destination->AddRef();
        if (oldSource)
            oldSource->Release();
        if (oldDestination)
            oldDestination->Release();
    }
    EndRead();
    return changed;
}
