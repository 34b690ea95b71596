#include "xpointerdrag.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>

namespace firstshowtest {

std::thread dragWithPointer(const QPoint &from, const QPoint &to, bool shift, const std::atomic<bool> *moveOn)
{
    return std::thread([from, to, shift, moveOn] {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return;
        const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        const auto moveTo = [display, &pause](const QPoint &at) {
            XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
            XFlush(display);
            pause(30);
        };
        const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
        moveTo(from);
        pause(200);
        if (shift)
            XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!moveOn->load() && std::chrono::steady_clock::now() < deadline)
            pause(10);
        pause(200);
        // A few pixels inside the start first: far enough to begin a drag, still on what was pressed
        for (int i = 1; i <= 6; ++i)
            moveTo(from + QPoint(i, i));
        const QPoint begun = from + QPoint(6, 6);
        const int steps = 40;
        for (int i = 1; i <= steps; ++i)
            moveTo(begun + (to - begun) * i / steps);
        pause(400);
        moveTo(to + QPoint(1, 0));
        moveTo(to);
        pause(400);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        pause(200);
        if (shift)
            XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
        XFlush(display);
        XCloseDisplay(display);
    });
}

} // namespace firstshowtest
