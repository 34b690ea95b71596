#pragma once

#include "cbaseobject.h"
#include "izorvaneoutput.h"

class CRenderTargetCapture;

// An NDI sender output; owned by the host alone. It carries one target capture, which the
// engine attaches after construction and detaches at removal.
class CNdiOutput : public IZorvaneOutput, public CBaseObject
{
public:
    CNdiOutput();
    ~CNdiOutput() override;

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // Takes over the caller's reference.
    void attachCapture(CRenderTargetCapture *capture);
    // Hands the reference back to the caller; null when none is attached.
    CRenderTargetCapture *detachCapture();
    CRenderTargetCapture *capture() const;

private:
    std::atomic<CRenderTargetCapture *> m_capture{nullptr};
};
