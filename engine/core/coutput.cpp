#include "coutput.h"

COutput::COutput() : CBaseObject(u"Output") {}

COutput::~COutput() = default;

HRESULT COutput::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IZorvaneOutput *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t COutput::AddRef()
{
    return addRef();
}

uint32_t COutput::Release()
{
    return CBaseObject::Release();
}

bool COutput::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    EndRead();
    return true;
}
