#pragma once

#include "reelboxtypes.h"

struct xcb_connection_t;

// Client areas of output windows, asked of the X server. Without a display, or for a window id
// the server does not know, the size is unknown. Render thread.
class CWindowGeometry
{
public:
    CWindowGeometry();
    ~CWindowGeometry();
    CWindowGeometry(const CWindowGeometry &) = delete;
    CWindowGeometry &operator=(const CWindowGeometry &) = delete;

    // False (outputs untouched) when the size is unknown.
    bool clientSize(HWND window, int32_t *width, int32_t *height);

private:
    bool connect();

    xcb_connection_t *m_connection = nullptr;
    bool m_tried = false;
};
