#pragma once

#include "izorvanerenderobject.h"

// A surface render items draw into: canvas, real texture or window. Every operation answers S_OK;
// setters write the pending copy (taken over at the next frame). Any thread.
class IZorvaneRenderTarget : public IZorvaneRenderObject
{
public:
    // Name shown in the engine's logs and status dumps.
    virtual HRESULT SetName(const char16_t *name) = 0;
    // Makes the target an off-screen canvas that programs draw into and render items read from.
    virtual HRESULT BindCanvas() = 0;
    // Makes the target an off-screen texture shown as it is drawn (a monitor's picture).
    virtual HRESULT BindRealTexture() = 0;
    // Makes the target the given window (an output screen or a preview); its picture is presented there.
    virtual HRESULT BindWindow(HWND window) = 0;
    // Size in pixels of a canvas or texture.
    virtual HRESULT SetSize(int32_t width, int32_t height) = 0;
    // The current size (as of the last frame).
    virtual HRESULT GetSize(int32_t *width, int32_t *height) = 0;
    // Colour (ARGB) the target is cleared to before each frame.
    virtual HRESULT SetBackColor(uint32_t color) = 0;
    // Window targets: draws the moving marker pixels a display wall uses to see the output is alive.
    virtual HRESULT SetPreventCrash(int32_t on) = 0;
    // Window targets: the picture is also sent to the mobile stream.
    virtual HRESULT SetCaptureToMobile(int32_t on) = 0;
    // Window targets: draws the watermark picture over the whole window.
    virtual HRESULT SetWaterMark(int32_t on) = 0;
    // Window targets: draws the timing test pattern (frame bar, clock, frame-period graph).
    virtual HRESULT SetTestOutput(int32_t on) = 0;
    // Window targets: draws marker pixels carrying the render clock for checking sync between screens.
    virtual HRESULT SetSyncTimestamp(int32_t on) = 0;
    // Window targets: shows the engine's frame rate in the bottom left corner.
    virtual HRESULT SetFPS(int32_t fps) = 0;
    // The screen number carried by the marker pixels.
    virtual HRESULT SetOutputDisplayNo(int32_t number) = 0;
    // Window targets: draws the marker pixels with the screen number.
    virtual HRESULT PrintOutputDisplayNo(int32_t on) = 0;
    // Shows or hides the target; a hidden target is not drawn.
    virtual HRESULT SetVisible(int32_t visible) = 0;
    // Rows and columns of a display wall the window is split into; the marker pixels are drawn per cell.
    virtual HRESULT SetSpliceMode(int32_t rows, int32_t columns) = 0;

protected:
    ~IZorvaneRenderTarget() = default;
};
