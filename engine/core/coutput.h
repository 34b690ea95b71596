#pragma once

#include "cbaseobject.h"
#include "ccriticaldata.h"
#include "izorvaneoutput.h"

// An encoder or stream output. Its encoders and settings arrive with the output objects.
class COutput : public IZorvaneOutput, public CCriticalData, public CBaseObject
{
public:
    COutput();
    ~COutput() override;

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // Render thread: takes over pending settings; true when something changed.
    bool ApplyPending() override;
};
