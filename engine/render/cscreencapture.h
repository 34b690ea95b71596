#pragma once

#include "cpictureworkersource.h"
#include "engine/core/ivideorender.h"

#include <atomic>
#include <cstdint>
#include <string>

// Live source copying a rectangle of the screen, of one monitor or of one window at a fixed
// frame rate into BGR0 frames (time stamp 0, no duration).
//   monitor index >= 0: the rectangle is placed on the monitor (or on the given window's screen
//   rectangle, frame included) and read from the screen; an empty rectangle is the whole base.
//   monitor index < 0: the rectangle is read as it is from the window's client area, or from the
//   screen without a window.
class CScreenCapture : public CPictureWorkerSource
{
public:
    CScreenCapture();
    ~CScreenCapture() override;

    bool Init() override;
    void Uninit() override { Close(); }
    CBaseInputSource *Clone() override;
    int32_t GetSourceKind() override { return 1; }

    // False for a frame rate below 1, an invalid monitor index (without a valid window), a
    // window that does not exist (window mode), an empty rectangle or no display. The state
    // stays as it was.
    bool Open(const std::u16string &name, uintptr_t window, const RectI &rect, int32_t frameRate, int32_t monitorIndex);

    // Placing rect on base: an empty rect (all 0) is base itself, any other is offset by base's
    // top-left corner.
    static RectI placeRect(const RectI &base, const RectI &rect);
    // The capture rectangle on the screen; false for a missing monitor or window. A monitor of
    // another screen of the server gives that screen's root window (else 0) in root.
    static bool rectOnMonitor(int32_t index, const RectI &rect, RectI *out, uintptr_t *root = nullptr);
    static bool rectOnWindow(uintptr_t window, const RectI &rect, RectI *out);

    const RectI &captureRect() const { return m_rect; }
    uintptr_t sourceWindow() const { return m_window; }
    int32_t frameRate() const { return m_frameRate; }
    // Frames dropped because the picture could not be read.
    int64_t droppedFrames() const { return m_dropped; }

protected:
    int ThreadProc() override;

private:
    std::u16string m_name;
    // As asked at open: a clone places them again and so captures the same area
    RectI m_openRect{0, 0, 0, 0};
    uintptr_t m_openWindow = 0;
    RectI m_rect{0, 0, 0, 0};
    uintptr_t m_window = 0;
    int32_t m_frameRate = 1;
    int32_t m_monitorIndex = -1;
    std::atomic<int64_t> m_dropped{0};
};
