#include "cndioutput.h"

#include "crendertargetcapture.h"

CNdiOutput::CNdiOutput() : CBaseObject(u"NdiOutput") {}

CNdiOutput::~CNdiOutput()
{
    if (CRenderTargetCapture *capture = m_capture.exchange(nullptr))
        capture->Release();
}

HRESULT CNdiOutput::QueryInterface(REFIID riid, void **ppv)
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

uint32_t CNdiOutput::AddRef()
{
    return addRef();
}

uint32_t CNdiOutput::Release()
{
    return CBaseObject::Release();
}

void CNdiOutput::attachCapture(CRenderTargetCapture *capture)
{
    if (CRenderTargetCapture *old = m_capture.exchange(capture))
        old->Release();
}

CRenderTargetCapture *CNdiOutput::detachCapture()
{
    return m_capture.exchange(nullptr);
}

CRenderTargetCapture *CNdiOutput::capture() const
{
    return m_capture.load();
}
