#pragma once

#include "cbaseobject.h"
#include "ccriticaldata.h"
#include "izorvaneframe.h"

// A frame overlay with labelled items; owned by the host alone. Its settings arrive with the scene objects.
class CRenderFrame : public IZorvaneFrame, public CCriticalData, public CBaseObject
{
public:
    CRenderFrame();
    ~CRenderFrame() override;

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // Render thread: takes over pending settings; true when something changed.
    bool ApplyPending() override;
};
