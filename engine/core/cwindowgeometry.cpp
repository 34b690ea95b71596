#include "cwindowgeometry.h"

#include <cstdlib>
#include <xcb/xcb.h>

CWindowGeometry::CWindowGeometry() = default;

CWindowGeometry::~CWindowGeometry()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool CWindowGeometry::connect()
{
    if (m_connection)
        return true;
    // One attempt: a process without a display does not ask again every frame
    if (m_tried)
        return false;
    m_tried = true;
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    m_connection = connection;
    return true;
}

bool CWindowGeometry::clientSize(HWND window, int32_t *width, int32_t *height)
{
    if (!window || !connect())
        return false;
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *reply =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, static_cast<xcb_drawable_t>(window)), &error);
    std::free(error);
    if (!reply)
        return false;
    if (width)
        *width = reply->width;
    if (height)
        *height = reply->height;
    std::free(reply);
    return true;
}
