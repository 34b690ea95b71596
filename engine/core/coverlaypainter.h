#pragma once

#include "reelboxtypes.h"

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CRenderFrame;
class CRenderItem;
class CRenderTarget;
class CSceneDevice;
struct FrameLabel;

// What the window overlays read of the frame cycle.
struct WindowOverlayInfo
{
    int64_t renderClock = 0;
    int64_t frameClock = 0;
    float correctFps = 60.0f;
    float globalFps = 0.0f;
    const std::deque<int32_t> *periodHistory = nullptr;
    // Writes a text to the clock log when it is on and open; empty otherwise
    std::function<void(const char *)> clockLog;
};

// The marker pixels of one window.
struct WindowMarkerRecord
{
    HWND window = 0;
    int32_t preventCrash = 0;
    int32_t syncTimestamp = 0;
    // Low 16 bits of the render clock
    uint16_t clockBits = 0;
    int32_t printDisplayNumber = 0;
    int32_t displayNumber = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    // Used when the window's client area is unknown (no display)
    int32_t width = 0;
    int32_t height = 0;
};

// The overlays of the composition: frames over render items (borders, handles, icons, labels,
// read-outs), the overlays of window targets (watermark, test output, frame rate) and the
// marker pixels of windows. Render thread.
class COverlayPainter
{
public:
    COverlayPainter(CSceneDevice &device, std::vector<CRenderItem *> *frameToWinItems,
                    std::vector<CRenderItem *> *frameToCanvasItems, std::vector<CRenderTarget *> *targets);

    // Frames on windows whose pass kind and index are these.
    void drawFramesOnWindows(int32_t kind, int32_t index);
    // Frames lying on the canvas: borders for kinds 3 and 4, labels for kind 1, into the current
    // render target.
    void drawFramesOnCanvas(int32_t kind, int32_t index, CRenderTarget *canvas);
    bool drawFrameHandles(const PointRect &quad, const FRAME_PROPERTY &property);
    // Two digits: box1 the tens, box2 the units; blue above 19, red up to 19.
    void drawNumber(const PointRect &box1, const PointRect &box2, int32_t value);
    // One text box into the text texture.
    bool renderText(const std::u16string &text, uint32_t textColor, uint32_t backColor, int32_t width, int32_t height,
                    int32_t fontSize);
    // The text texture into the quad, aligned (hAlign 2 right, 3 centred; vAlign 5 bottom, 3 centred).
    bool drawTextLabel(const PointRect &quad, int32_t hAlign, int32_t vAlign, int32_t width, int32_t height);
    void drawWindowOverlays(const WindowOverlayInfo &info);
    // Into the current render target; advances the marker counter.
    void drawWindowMarkers(const WindowMarkerRecord &record);

    // The process-wide marker counter, 0 to 254.
    static int32_t markerCounter();
    static void setMarkerCounter(int32_t value);

private:
    void drawImage(int32_t resource, const PointRect &quad);
    void drawTextTexture(PointD origin, PointD along, PointD across, const char *technique);
    void drawFrameOnWindow(CRenderItem *item, CRenderFrame *frame, CRenderTarget *window);
    void drawLabels(CRenderFrame *frame, const PointRect &quad, const std::function<void()> &restoreTarget);

    CSceneDevice &m_device;
    std::vector<CRenderItem *> *m_frameToWinItems;
    std::vector<CRenderItem *> *m_frameToCanvasItems;
    std::vector<CRenderTarget *> *m_targets;
    static std::atomic<int32_t> s_markerCounter;
};
