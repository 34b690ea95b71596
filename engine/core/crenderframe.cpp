#include "crenderframe.h"

CRenderFrame::CRenderFrame() : CBaseObject(u"RenderFrame") {}

CRenderFrame::~CRenderFrame() = default;

HRESULT CRenderFrame::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IZorvaneFrame *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t CRenderFrame::AddRef()
{
    return addRef();
}

uint32_t CRenderFrame::Release()
{
    return CBaseObject::Release();
}

bool CRenderFrame::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    EndRead();
    return true;
}
