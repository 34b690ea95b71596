#include "x11screengrabber.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace {
// Errors on the grabbers' own connections are recorded for the calling thread; errors of other
// connections go to the handler that was there before.
std::mutex grabberErrorLock;
std::set<Display *> grabberDisplays;
XErrorHandler grabberPreviousHandler = nullptr;
thread_local int grabberLastError = 0;

int grabberErrorHandler(Display *display, XErrorEvent *event)
{
    {
        std::lock_guard<std::mutex> guard(grabberErrorLock);
        if (grabberDisplays.count(display) == 0) {
            XErrorHandler previous = grabberPreviousHandler;
            if (previous && previous != grabberErrorHandler)
                return previous(display, event);
            return 0;
        }
    }
    grabberLastError = event->error_code;
    return 0;
}

// A connection whose errors are answered by results.
Display *grabberOpenDisplay()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    std::lock_guard<std::mutex> guard(grabberErrorLock);
    grabberDisplays.insert(display);
    XErrorHandler previous = XSetErrorHandler(grabberErrorHandler);
    if (previous != grabberErrorHandler)
        grabberPreviousHandler = previous;
    return display;
}

void grabberCloseDisplay(Display *display)
{
    if (!display)
        return;
    XSync(display, False);
    XCloseDisplay(display);
    std::lock_guard<std::mutex> guard(grabberErrorLock);
    grabberDisplays.erase(display);
}

// Runs the request and reports whether the server raised an error for it.
template<typename Call>
bool grabberChecked(Display *display, Call call)
{
    grabberLastError = 0;
    const bool result = call();
    XSync(display, False);
    return result && grabberLastError == 0;
}

bool grabberGeometry(Display *display, Window drawable, int *width, int *height)
{
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!grabberChecked(display, [&] { return XGetGeometry(display, drawable, &root, &x, &y, &w, &h, &border, &depth) != 0; }))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}
} // namespace

X11ScreenGrabber::~X11ScreenGrabber()
{
    close();
}

namespace {
// The monitors of one screen of the server (XRandR), or the screen whole when it lists none.
std::vector<RectI> screenMonitors(Display *display, int screen)
{
    std::vector<RectI> list;
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        int count = 0;
        XRRMonitorInfo *infos = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
        for (int i = 0; infos && i < count; ++i)
            list.push_back(RectI{infos[i].x, infos[i].y, infos[i].x + infos[i].width, infos[i].y + infos[i].height});
        if (infos)
            XRRFreeMonitors(infos);
    }
    if (list.empty())
        list.push_back(RectI{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
    return list;
}
} // namespace

std::vector<RectI> X11ScreenGrabber::monitors()
{
    Display *display = grabberOpenDisplay();
    if (!display)
        return {};
    const std::vector<RectI> list = screenMonitors(display, DefaultScreen(display));
    grabberCloseDisplay(display);
    return list;
}

bool X11ScreenGrabber::serverMonitor(int index, RectI *rect, uintptr_t *root)
{
    if (index < 0 || !rect || !root)
        return false;
    Display *display = grabberOpenDisplay();
    if (!display)
        return false;
    // The default screen's monitors come first, as the toolkit lists its screens
    std::vector<int> order{DefaultScreen(display)};
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        if (screen != DefaultScreen(display))
            order.push_back(screen);
    }
    bool found = false;
    for (const int screen : order) {
        const std::vector<RectI> list = screenMonitors(display, screen);
        if (index < static_cast<int>(list.size())) {
            *rect = list[static_cast<size_t>(index)];
            *root = screen == DefaultScreen(display) ? 0 : static_cast<uintptr_t>(RootWindow(display, screen));
            found = true;
            break;
        }
        index -= static_cast<int>(list.size());
    }
    grabberCloseDisplay(display);
    return found;
}

bool X11ScreenGrabber::windowExists(uintptr_t window)
{
    if (window == 0)
        return false;
    Display *display = grabberOpenDisplay();
    if (!display)
        return false;
    XWindowAttributes attributes;
    const bool exists = grabberChecked(display, [&] {
        return XGetWindowAttributes(display, static_cast<Window>(window), &attributes) != 0;
    });
    grabberCloseDisplay(display);
    return exists;
}

bool X11ScreenGrabber::windowScreenRect(uintptr_t window, RectI *out)
{
    if (window == 0 || !out)
        return false;
    Display *display = grabberOpenDisplay();
    if (!display)
        return false;
    // The ancestor just below the root is the top-level window, with the manager's frame
    Window current = static_cast<Window>(window);
    bool ok = true;
    for (int depth = 0; depth < 64; ++depth) {
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        ok = grabberChecked(display, [&] { return XQueryTree(display, current, &root, &parent, &children, &count) != 0; });
        if (children)
            XFree(children);
        if (!ok || parent == root || parent == 0)
            break;
        current = parent;
    }
    XWindowAttributes attributes;
    ok = ok && grabberChecked(display, [&] { return XGetWindowAttributes(display, current, &attributes) != 0; });
    if (ok) {
        const int border = attributes.border_width;
        *out = RectI{attributes.x, attributes.y, attributes.x + attributes.width + 2 * border,
                     attributes.y + attributes.height + 2 * border};
    }
    grabberCloseDisplay(display);
    return ok;
}

bool X11ScreenGrabber::open(uintptr_t window, const RectI &rect)
{
    close();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width < 1 || height < 1)
        return false;
    Display *display = grabberOpenDisplay();
    if (!display)
        return false;
    m_display = display;
    m_rect = rect;
    m_drawable = window ? static_cast<Window>(window) : DefaultRootWindow(display);
    int w = 0;
    int h = 0;
    if (!grabberGeometry(display, m_drawable, &w, &h)) {
        close();
        return false;
    }
    // The image is of the drawable's own screen (a window or root of another screen of the server)
    XWindowAttributes attributes;
    if (!grabberChecked(display, [&] { return XGetWindowAttributes(display, m_drawable, &attributes) != 0; })) {
        close();
        return false;
    }
    if (XShmQueryExtension(display)) {
        auto *info = new XShmSegmentInfo{};
        XImage *image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                        nullptr, info, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image && image->bits_per_pixel == 32) {
            info->shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
            if (info->shmid >= 0) {
                info->shmaddr = image->data = static_cast<char *>(shmat(info->shmid, nullptr, 0));
                info->readOnly = False;
                if (info->shmaddr != reinterpret_cast<char *>(-1) &&
                    grabberChecked(display, [&] { return XShmAttach(display, info) != 0; })) {
                    // Gone as soon as both sides have detached
                    shmctl(info->shmid, IPC_RMID, nullptr);
                    // The image refers to the segment record for as long as it lives
                    m_image = image;
                    m_shmInfo = info;
                    m_shmAttached = true;
                    return true;
                }
                if (info->shmaddr != reinterpret_cast<char *>(-1))
                    shmdt(info->shmaddr);
                shmctl(info->shmid, IPC_RMID, nullptr);
            }
        }
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
        delete info;
    }
    // No shared memory with this server: plain image reads per frame
    return true;
}

bool X11ScreenGrabber::grab(uint8_t *pixels, int stride)
{
    if (!m_display || !pixels)
        return false;
    auto *display = static_cast<Display *>(m_display);
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    int sourceWidth = 0;
    int sourceHeight = 0;
    if (!grabberGeometry(display, m_drawable, &sourceWidth, &sourceHeight))
        return false;
    const bool inside = m_rect.left >= 0 && m_rect.top >= 0 && m_rect.right <= sourceWidth && m_rect.bottom <= sourceHeight;
    if (!inside || !m_shmAttached)
        return grabPlain(pixels, stride, sourceWidth, sourceHeight);
    auto *image = static_cast<XImage *>(m_image);
    if (!grabberChecked(display, [&] {
            return XShmGetImage(display, m_drawable, image, m_rect.left, m_rect.top, AllPlanes) != 0;
        }))
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + static_cast<ptrdiff_t>(y) * stride, image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line,
                    static_cast<size_t>(width) * 4);
    return true;
}

bool X11ScreenGrabber::grabPlain(uint8_t *pixels, int stride, int sourceWidth, int sourceHeight)
{
    auto *display = static_cast<Display *>(m_display);
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    for (int y = 0; y < height; ++y)
        std::memset(pixels + static_cast<ptrdiff_t>(y) * stride, 0, static_cast<size_t>(width) * 4);
    // The part of the rectangle that lies on the source
    const int left = std::max(m_rect.left, 0);
    const int top = std::max(m_rect.top, 0);
    const int right = std::min(m_rect.right, sourceWidth);
    const int bottom = std::min(m_rect.bottom, sourceHeight);
    if (left >= right || top >= bottom)
        return true;
    XImage *image = nullptr;
    if (!grabberChecked(display, [&] {
            image = XGetImage(display, m_drawable, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
            return image != nullptr;
        })) {
        if (image)
            XDestroyImage(image);
        return false;
    }
    if (image->bits_per_pixel != 32) {
        XDestroyImage(image);
        return false;
    }
    for (int y = top; y < bottom; ++y)
        std::memcpy(pixels + static_cast<ptrdiff_t>(y - m_rect.top) * stride + static_cast<ptrdiff_t>(left - m_rect.left) * 4,
                    image->data + static_cast<ptrdiff_t>(y - top) * image->bytes_per_line,
                    static_cast<size_t>(right - left) * 4);
    XDestroyImage(image);
    return true;
}

void X11ScreenGrabber::close()
{
    auto *display = static_cast<Display *>(m_display);
    auto *image = static_cast<XImage *>(m_image);
    auto *info = static_cast<XShmSegmentInfo *>(m_shmInfo);
    if (display && info && m_shmAttached) {
        XShmDetach(display, info);
        XSync(display, False);
    }
    if (info)
        shmdt(info->shmaddr);
    if (image) {
        image->data = nullptr;
        XDestroyImage(image);
    }
    delete info;
    m_shmInfo = nullptr;
    grabberCloseDisplay(display);
    m_display = nullptr;
    m_image = nullptr;
    m_shmAttached = false;
    m_drawable = 0;
}
