#include "surfaces/shell/widgets/zcursorclip.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <cstdlib>

ZCursorClip::~ZCursorClip()
{
    release();
    if (m_display)
        XCloseDisplay(static_cast<Display *>(m_display));
}

bool ZCursorClip::clip(const QRect &screenRect)
{
    release();
    if (screenRect.isEmpty())
        return false;
    if (!m_display) {
        if (!std::getenv("DISPLAY"))
            return false;
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
    }
    auto *display = static_cast<Display *>(m_display);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XFixesQueryExtension(display, &event, &error) || !XFixesQueryVersion(display, &major, &minor) || major < 5)
        return false;
    const Window root = DefaultRootWindow(display);
    const int left = screenRect.left();
    const int top = screenRect.top();
    const int right = screenRect.left() + screenRect.width();
    const int bottom = screenRect.top() + screenRect.height();
    // Each barrier lets the pointer pass only back towards the inside
    const struct
    {
        int x1, y1, x2, y2, directions;
    } edges[4] = {{left, top, left, bottom, BarrierPositiveX},
                  {right - 1, top, right - 1, bottom, BarrierNegativeX},
                  {left, top, right, top, BarrierPositiveY},
                  {left, bottom - 1, right, bottom - 1, BarrierNegativeY}};
    for (const auto &edge : edges) {
        const PointerBarrier barrier =
            XFixesCreatePointerBarrier(display, root, edge.x1, edge.y1, edge.x2, edge.y2, edge.directions, 0, nullptr);
        if (barrier)
            m_barriers[m_count++] = barrier;
    }
    // A round trip: the barriers hold (or are gone) when this returns
    XSync(display, False);
    if (m_count < 4) {
        release();
        return false;
    }
    m_rect = screenRect;
    return true;
}

void ZCursorClip::release()
{
    if (m_count == 0 || !m_display)
        return;
    auto *display = static_cast<Display *>(m_display);
    for (int i = 0; i < m_count; ++i)
        XFixesDestroyPointerBarrier(display, m_barriers[i]);
    // A round trip: the barriers hold (or are gone) when this returns
    XSync(display, False);
    m_count = 0;
    m_rect = QRect();
}

namespace {
float &scaleFactor()
{
    static float factor = 1.0f;
    return factor;
}
} // namespace

float screenScaleFactor()
{
    return scaleFactor();
}

void setScreenScaleFactor(float factor)
{
    scaleFactor() = factor;
}
