#include "cplayerwindow.h"

#include <cstdlib>
#include <xcb/xcb.h>

bool CPlayerWindow::outerSize(HWND window, int *width, int *height)
{
    if (!window)
        return false;
    // An X error (a window that is gone) is a reply here, never a process-wide handler
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return false;
    }
    const xcb_get_geometry_cookie_t cookie = xcb_get_geometry(connection, static_cast<xcb_drawable_t>(window));
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(connection, cookie, &error);
    bool ok = false;
    if (reply) {
        if (width)
            *width = reply->width + 2 * reply->border_width;
        if (height)
            *height = reply->height + 2 * reply->border_width;
        ok = true;
    }
    std::free(reply);
    std::free(error);
    xcb_disconnect(connection);
    return ok;
}
