#pragma once

#include <QRect>

#include "base/core/zglobal.h"

// Keeps the mouse pointer inside a screen rectangle (X11 pointer barriers on the rectangle's
// edges, through a connection of its own), or frees it. Main thread.
class ZV_EXPORT ZCursorClip
{
public:
    ZCursorClip() = default;
    ~ZCursorClip();
    ZCursorClip(const ZCursorClip &) = delete;
    ZCursorClip &operator=(const ZCursorClip &) = delete;

    // Confines the pointer to the rectangle (screen pixels, right and bottom exclusive), replacing
    // an earlier confinement; false without an X display or pointer barriers, or for an empty
    // rectangle.
    bool clip(const QRect &screenRect);
    // Frees the pointer; nothing when it is free.
    void release();
    bool isClipped() const { return m_count > 0; }
    QRect clippedRect() const { return m_rect; }

private:
    void *m_display = nullptr;
    unsigned long m_barriers[4] = {0, 0, 0, 0};
    int m_count = 0;
    QRect m_rect;
};

// The process-wide screen scale factor: the device pixel ratio of the main window's screen, which
// the main window sets once it is shown (1 until then); a clip rectangle in native pixels uses it.
ZV_EXPORT float screenScaleFactor();
ZV_EXPORT void setScreenScaleFactor(float factor);
