#pragma once

#include "engine/core/ivideorender.h"

#include <cstdint>
#include <vector>

// Copies a rectangle of the X screen or of one window into memory through the shared-memory
// extension (plain image reads where it is missing). Xlib stays inside its own translation unit;
// errors of vanished windows come back as false results, never as an abort. One connection per
// grabber, used by one thread at a time.
class X11ScreenGrabber
{
public:
    X11ScreenGrabber() = default;
    ~X11ScreenGrabber();
    X11ScreenGrabber(const X11ScreenGrabber &) = delete;
    X11ScreenGrabber &operator=(const X11ScreenGrabber &) = delete;

    // Full rectangles of the monitors of the default screen in the server's order (XRandR); the
    // whole screen when the server lists none. Empty without a display.
    static std::vector<RectI> monitors();
    // Monitor number index counted over every screen of the server in order (each screen's XRandR
    // monitors, or the screen whole): its rectangle on its screen and that screen's root window
    // (0 for the default screen). False when there is no such monitor.
    static bool serverMonitor(int index, RectI *rect, uintptr_t *root);
    // The window's top-level rectangle on the screen, frame included; false for a missing window.
    static bool windowScreenRect(uintptr_t window, RectI *out);
    static bool windowExists(uintptr_t window);

    // Prepares copies of rect from the window's client area, or from the screen for window 0.
    bool open(uintptr_t window, const RectI &rect);
    // Copies the rectangle as BGR0 rows (top first) into pixels; parts outside the source are
    // black. False when the read failed (a window that went away).
    bool grab(uint8_t *pixels, int stride);
    void close();
    bool usesSharedMemory() const { return m_shmAttached; }

private:
    bool grabPlain(uint8_t *pixels, int stride, int sourceWidth, int sourceHeight);

    void *m_display = nullptr;
    void *m_image = nullptr;
    unsigned long m_drawable = 0;
    RectI m_rect{0, 0, 0, 0};
    void *m_shmInfo = nullptr;
    bool m_shmAttached = false;
};
