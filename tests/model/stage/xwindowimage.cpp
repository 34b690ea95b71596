#include "xwindowimage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace stagetest {

QImage xWindowImage(unsigned long window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QImage();
    QImage image;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, Window(window), &attributes) && attributes.map_state == IsViewable) {
        XImage *shot = XGetImage(display, Window(window), 0, 0, unsigned(attributes.width),
                                 unsigned(attributes.height), AllPlanes, ZPixmap);
        if (shot) {
            image = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                    image.setPixel(x, y, QRgb(XGetPixel(shot, x, y)) | 0xff000000u);
            XDestroyImage(shot);
        }
    }
    XCloseDisplay(display);
    return image;
}

bool xWindowPlace(unsigned long window, int *screen, QRect *rect)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    Window child = 0;
    const bool found = XGetWindowAttributes(display, Window(window), &attributes)
                       && XTranslateCoordinates(display, Window(window), attributes.root, 0, 0, &x, &y, &child);
    if (found) {
        *screen = XScreenNumberOfScreen(attributes.screen);
        *rect = QRect(x, y, attributes.width, attributes.height);
    }
    XCloseDisplay(display);
    return found;
}

} // namespace stagetest
