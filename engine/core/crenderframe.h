#pragma once

#include "cunknownimpl.h"
#include "ccriticaldata.h"
#include "izorvaneframe.h"

#include <mutex>
#include <string>
#include <vector>

class IZorvaneRenderObject;

// One text label of a frame; found by its text.
struct FrameLabel
{
    std::u16string text;
    int32_t visible = 1;
    int32_t fontSize = 16;
    int32_t textColor = -1;
    int32_t backColor = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t hAlign = 0;
    int32_t vAlign = 0;
};

// What the composition reads of a frame, taken in one piece under the frame's mutex.
struct FrameState
{
    std::u16string name;
    FRAME_PROPERTY property{-1, 1, 1, 0, 0, 0, 0};
    int32_t showCoordinates = 0;
    PointRect coordinateRect{};
    int32_t labelColor = -1;
    int32_t fpsVisible = 0;
};

// A frame overlay: border, labels and read-outs drawn over a render item's destination quad.
// Owned by the host alone. The labels and the plain settings are guarded by the frame's mutex;
// the frame-rate source is handed over to the render thread by ApplyPending.
class CRenderFrame : public CUnknownImpl<IZorvaneFrame>, public CCriticalData
{
public:
    CRenderFrame();
    ~CRenderFrame() override;

    HRESULT SetName(const char16_t *name) override;
    HRESULT SetFrameProperty(const FRAME_PROPERTY *property) override;
    HRESULT AddItem(const char16_t *text, int32_t fontSize, int32_t textColor, int32_t backColor, int32_t width,
                    int32_t height, int32_t visible, int32_t hAlign, int32_t vAlign) override;
    HRESULT SetItemFontSize(const char16_t *text, int32_t size) override;
    HRESULT SetItemVisible(const char16_t *text, int32_t visible) override;
    HRESULT SetItemColor(const char16_t *text, int32_t textColor, int32_t backColor) override;
    HRESULT SetItemSize(const char16_t *text, int32_t width, int32_t height) override;
    HRESULT SetItemAlign(const char16_t *text, int32_t hAlign, int32_t vAlign) override;
    HRESULT RemoveItem(const char16_t *text) override;
    HRESULT SetItemText(const char16_t *text, const char16_t *newText) override;
    HRESULT SetFramePassIndex(int32_t index) override;
    HRESULT SetFramePropertySecond(int32_t value) override;
    HRESULT SetFrameColor(int32_t color) override;
    HRESULT SetFPSVisible(int32_t visible) override;
    HRESULT SetFPSSource(IZorvaneRenderObject *source) override;
    HRESULT SetShowCoordinates(int32_t show) override;
    HRESULT SetRect(const PointRect *rect) override;
    HRESULT SetLabelColor(int32_t color) override;

    // Render thread: makes the pending frame-rate source current.
    bool ApplyPending() override;
    // Any thread: a copy of the settings, and of the labels.
    FrameState state();
    std::vector<FrameLabel> labels();
    // Render thread: the current frame-rate source.
    IZorvaneRenderObject *fpsSource() const { return m_currentFpsSource; }
    // The mutex the labels are read under while the composition draws them.
    std::mutex &mutex() { return m_lock; }
    const std::vector<FrameLabel> &labelsLocked() const { return m_labels; }

private:
    template <class F>
    HRESULT label(const char16_t *text, F change);

    std::mutex m_lock;
    FrameState m_state;
    std::vector<FrameLabel> m_labels;
    IZorvaneRenderObject *m_pendingFpsSource = nullptr;
    IZorvaneRenderObject *m_currentFpsSource = nullptr;
};
