#include "ceffectinstance.h"

CEffectInstance::CEffectInstance(const char16_t *effectName)
    : CBaseObject(u"CEffectInstance"), m_effectName(effectName ? effectName : u"")
{
}

CEffectInstance::~CEffectInstance() = default;

HRESULT CEffectInstance::QueryInterface(REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown) {
        *ppv = static_cast<IZorvaneEffectInstance *>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

uint32_t CEffectInstance::AddRef()
{
    return addRef();
}

uint32_t CEffectInstance::Release()
{
    return CBaseObject::Release();
}

bool CEffectInstance::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    EndRead();
    return true;
}
