#pragma once

#include "izorvanerenderobject.h"

// A frame overlay: border, text labels, coordinate and frame-rate read-outs, drawn over the
// destination quad of the render item that shows it. Any thread. Results S_OK unless stated;
// the label operations find a label by its exact text and answer S_FALSE (1) when there is none.
class IZorvaneFrame : public IZorvaneRenderObject
{
public:
    // Name shown in the engine's logs and status dumps.
    virtual HRESULT SetName(const char16_t *name) = 0;
    // Border colour, width, kind, angle, decorations, drawing pass and selected handle; null is ignored.
    virtual HRESULT SetFrameProperty(const FRAME_PROPERTY *property) = 0;
    // Replaces a label of that text (which then moves to the end) or appends a new one.
    virtual HRESULT AddItem(const char16_t *text, int32_t fontSize, int32_t textColor, int32_t backColor, int32_t width,
                            int32_t height, int32_t visible, int32_t hAlign, int32_t vAlign) = 0;
    // Font size of the label with that text.
    virtual HRESULT SetItemFontSize(const char16_t *text, int32_t size) = 0;
    // Shows or hides the label with that text.
    virtual HRESULT SetItemVisible(const char16_t *text, int32_t visible) = 0;
    // Text and background colour (ARGB) of the label with that text.
    virtual HRESULT SetItemColor(const char16_t *text, int32_t textColor, int32_t backColor) = 0;
    // Box size of the label with that text.
    virtual HRESULT SetItemSize(const char16_t *text, int32_t width, int32_t height) = 0;
    // hAlign 2 right, 3 centred, else left; vAlign 3 centred, 5 bottom, else top.
    virtual HRESULT SetItemAlign(const char16_t *text, int32_t hAlign, int32_t vAlign) = 0;
    // Removes the label with that text.
    virtual HRESULT RemoveItem(const char16_t *text) = 0;
    // Changes the text (and so the key) of the label with that text.
    virtual HRESULT SetItemText(const char16_t *text, const char16_t *newText) = 0;
    // The drawing pass of the frame (before or after the items of its canvas).
    virtual HRESULT SetFramePassIndex(int32_t index) = 0;
    // The border width.
    virtual HRESULT SetFramePropertySecond(int32_t value) = 0;
    // The border colour (ARGB).
    virtual HRESULT SetFrameColor(int32_t color) = 0;
    // Shows the frame rate of the FPS source (SetFPSSource) in the frame.
    virtual HRESULT SetFPSVisible(int32_t visible) = 0;
    // The media object whose frame rate is shown; taken over at the next frame.
    virtual HRESULT SetFPSSource(IZorvaneRenderObject *source) = 0;
    // Shows the corner coordinates of the coordinate rectangle (SetRect).
    virtual HRESULT SetShowCoordinates(int32_t show) = 0;
    // The quad whose coordinates are shown; null is ignored.
    virtual HRESULT SetRect(const PointRect *rect) = 0;
    // Colour (ARGB) of the coordinate read-out.
    virtual HRESULT SetLabelColor(int32_t color) = 0;

protected:
    ~IZorvaneFrame() = default;
};
