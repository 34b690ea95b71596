#pragma once

#include "izorvanerenderobject.h"

// A surface render items draw into: canvas, real texture or window. Every operation answers S_OK;
// setters write the pending copy (taken over at the next frame). Any thread.
class IZorvaneRenderTarget : public IZorvaneRenderObject
{
public:
    virtual HRESULT SetName(const char16_t *name) = 0;
    virtual HRESULT BindCanvas() = 0;
    virtual HRESULT BindRealTexture() = 0;
    virtual HRESULT BindWindow(HWND window) = 0;
    virtual HRESULT SetSize(int32_t width, int32_t height) = 0;
    // The current size (as of the last frame).
    virtual HRESULT GetSize(int32_t *width, int32_t *height) = 0;
    virtual HRESULT SetBackColor(uint32_t color) = 0;
    virtual HRESULT SetPreventCrash(int32_t on) = 0;
    virtual HRESULT SetCaptureToMobile(int32_t on) = 0;
    virtual HRESULT SetWaterMark(int32_t on) = 0;
    virtual HRESULT SetTestOutput(int32_t on) = 0;
    virtual HRESULT SetSyncTimestamp(int32_t on) = 0;
    virtual HRESULT SetFPS(int32_t fps) = 0;
    virtual HRESULT SetOutputDisplayNo(int32_t number) = 0;
    virtual HRESULT PrintOutputDisplayNo(int32_t on) = 0;
    virtual HRESULT SetVisible(int32_t visible) = 0;
    virtual HRESULT SetSpliceMode(int32_t rows, int32_t columns) = 0;

protected:
    ~IZorvaneRenderTarget() = default;
};
