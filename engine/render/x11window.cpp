#include "x11window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

namespace {
// Errors of calls on windows that went away are answered by the result, not by an abort.
int x11WindowIgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Errors raised by our own requests (a window that went away) are ignored while it lives; the
// previous handler comes back afterwards.
struct X11WindowErrorGuard
{
    explicit X11WindowErrorGuard(Display *display) : dpy(display), previous(XSetErrorHandler(x11WindowIgnoreErrors)) {}
    ~X11WindowErrorGuard()
    {
        XSync(dpy, False);
        XSetErrorHandler(previous);
    }
    Display *dpy;
    int (*previous)(Display *, XErrorEvent *);
};

bool x11WindowParent(Display *display, Window window, Window *parent, Window *root)
{
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, root, parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    return true;
}

bool x11WindowScreenRect(Display *display, Window window, int *top, int *bottom)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child))
        return false;
    *top = y;
    *bottom = y + attributes.height;
    return true;
}

bool x11WindowIconic(Display *display, Window window)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    if (wmState == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
        if (format == 32 && items >= 1)
            iconic = reinterpret_cast<long *>(data)[0] == IconicState;
        XFree(data);
    }
    return iconic;
}
} // namespace

void *X11Window::openDisplay()
{
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    return XOpenDisplay(nullptr);
}

void X11Window::closeDisplay(void *display)
{
    if (display)
        XCloseDisplay(static_cast<Display *>(display));
}

bool X11Window::clientSize(void *display, uintptr_t window, int32_t *width, int32_t *height)
{
    if (!display || !window)
        return false;
    X11WindowErrorGuard guard(static_cast<Display *>(display));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(static_cast<Display *>(display), static_cast<Window>(window), &attributes))
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

uint32_t X11Window::visualId(void *display, uintptr_t window)
{
    if (!display || !window)
        return 0;
    X11WindowErrorGuard guard(static_cast<Display *>(display));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(static_cast<Display *>(display), static_cast<Window>(window), &attributes) ||
        !attributes.visual)
        return 0;
    return static_cast<uint32_t>(XVisualIDFromVisual(attributes.visual));
}

int32_t X11Window::depth(void *display, uintptr_t window)
{
    if (!display || !window)
        return 0;
    X11WindowErrorGuard guard(static_cast<Display *>(display));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(static_cast<Display *>(display), static_cast<Window>(window), &attributes))
        return 0;
    return attributes.depth;
}

bool X11Window::isShown(void *display, uintptr_t window)
{
    Display *dpy = static_cast<Display *>(display);
    if (!dpy || !window)
        return false;
    X11WindowErrorGuard guard(dpy);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy, static_cast<Window>(window), &attributes) || attributes.map_state != IsViewable)
        return false;
    // Walk up: the third ancestor must overlap the window vertically; the top-level window
    // (the child of the root) must not be iconic
    Window current = static_cast<Window>(window);
    Window ancestors[3] = {0, 0, 0};
    int depth = 0;
    Window topLevel = current;
    for (;;) {
        Window parent = 0;
        Window root = 0;
        if (!x11WindowParent(dpy, current, &parent, &root))
            break;
        if (parent == 0 || parent == root) {
            topLevel = current;
            break;
        }
        if (depth < 3)
            ancestors[depth] = parent;
        ++depth;
        current = parent;
    }
    if (ancestors[2] != 0) {
        int top = 0;
        int bottom = 0;
        int ancestorTop = 0;
        int ancestorBottom = 0;
        if (x11WindowScreenRect(dpy, static_cast<Window>(window), &top, &bottom) &&
            x11WindowScreenRect(dpy, ancestors[2], &ancestorTop, &ancestorBottom) &&
            (bottom <= ancestorTop || top >= ancestorBottom))
            return false;
    }
    if (x11WindowIconic(dpy, topLevel) || x11WindowIconic(dpy, static_cast<Window>(window)))
        return false;
    return true;
}

void X11Window::flush(void *display)
{
    if (display)
        XFlush(static_cast<Display *>(display));
}

bool X11Window::screenMode(void *display, int32_t *width, int32_t *height, int32_t *refresh)
{
    Display *dpy = static_cast<Display *>(display);
    if (!dpy)
        return false;
    const int screen = DefaultScreen(dpy);
    *width = DisplayWidth(dpy, screen);
    *height = DisplayHeight(dpy, screen);
    *refresh = 60;
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(dpy, &eventBase, &errorBase)) {
        XRRScreenConfiguration *config = XRRGetScreenInfo(dpy, RootWindow(dpy, screen));
        if (config) {
            const short rate = XRRConfigCurrentRate(config);
            if (rate > 0)
                *refresh = rate;
            XRRFreeScreenConfigInfo(config);
        }
    }
    return true;
}
