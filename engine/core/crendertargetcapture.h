#pragma once

#include "cbaseobject.h"
#include "ccriticaldata.h"

// Turns canvases into a stream of frames for an NDI output. Its settings and frame queue
// arrive with the scene objects; here it takes part in the engine's lists and frame cycle.
class CRenderTargetCapture : public CCriticalData, public CBaseObject
{
public:
    CRenderTargetCapture();
    ~CRenderTargetCapture() override;

    // Render thread: takes over pending settings; true when something changed.
    bool ApplyPending() override;
};
