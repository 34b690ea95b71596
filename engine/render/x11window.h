#pragma once

#include <cstdint>

// The few X11 calls of the renderer, kept in one translation unit so that Xlib's macros reach no
// other source. The display is an opaque Display pointer.
namespace X11Window {
// A connection to $DISPLAY, null when there is none.
void *openDisplay();
void closeDisplay(void *display);
// Size of the window's client area; false for an unknown window.
bool clientSize(void *display, uintptr_t window, int32_t *width, int32_t *height);
// Visual id of the window, 0 when unknown.
uint32_t visualId(void *display, uintptr_t window);
// Depth of the window in bits, 0 when unknown.
int32_t depth(void *display, uintptr_t window);
// False when the window is not viewable, lies vertically outside its third ancestor (a parent
// scrolled away) or its top-level window is minimised.
bool isShown(void *display, uintptr_t window);
// Sends what the connection holds back (a presented picture) to the server.
void flush(void *display);
// Size and refresh rate of the display's first screen; false without a display.
bool screenMode(void *display, int32_t *width, int32_t *height, int32_t *refresh);
} // namespace X11Window
