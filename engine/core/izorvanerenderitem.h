#pragma once

#include "iunknown.h"

class IZorvaneRenderObject;

// One layer of the composition: a source drawn into a destination render target. Every setter
// writes the pending copy, which the render thread takes over at its next frame; any thread.
class IZorvaneRenderItem : public IUnknown
{
public:
    // Source and destination with their quads; references follow the objects; a null quad
    // leaves that quad. S_OK.
    virtual HRESULT SetMedia(IZorvaneRenderObject *source, const PointRect *sourceRect, IZorvaneRenderObject *destination,
                             const PointRect *destinationRect) = 0;
    // The current values (as of the last frame); no references added; each out may be null. S_OK.
    virtual HRESULT GetRect(IZorvaneRenderObject **source, PointRect *sourceRect, IZorvaneRenderObject **destination,
                            PointRect *destinationRect) = 0;
    virtual HRESULT SetName(const char16_t *name) = 0;
    virtual HRESULT SetWaterMark(int32_t on) = 0;
    virtual HRESULT SetAlphaChannelEnabled(int32_t on) = 0;
    virtual HRESULT SetVisible(int32_t visible) = 0;
    virtual HRESULT SetVideoProperty(const VIDEO_PROPERTY *property) = 0;
    // The pending value. S_OK; E_POINTER for null.
    virtual HRESULT GetVideoProperty(VIDEO_PROPERTY *property) = 0;

protected:
    ~IZorvaneRenderItem() = default;
};
