// The display topology as XRandR reports it. Xlib's macros stay in this file.

#include "model/stage/zscreendetector.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// The default display of the environment, closed at scope end.
struct DisplayConnection
{
    DisplayConnection() : display(XOpenDisplay(nullptr)) {}
    ~DisplayConnection()
    {
        if (display)
            XCloseDisplay(display);
    }
    Display *display;
};

struct Resources
{
    explicit Resources(Display *display)
        : value(display ? XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display)) : nullptr)
    {
    }
    ~Resources()
    {
        if (value)
            XRRFreeScreenResources(value);
    }
    XRRScreenResources *value;
};

} // namespace

bool ZScreenDetector::activeCrtcs(QVector<QRect> *crtcs)
{
    DisplayConnection connection;
    Resources resources(connection.display);
    if (!resources.value)
        return false;
    for (int i = 0; i < resources.value->ncrtc; ++i) {
        XRRCrtcInfo *crtc = XRRGetCrtcInfo(connection.display, resources.value, resources.value->crtcs[i]);
        if (!crtc)
            continue;
        if (crtc->mode != 0 && crtc->noutput > 0)
            crtcs->append(QRect(crtc->x, crtc->y, int(crtc->width), int(crtc->height)));
        XRRFreeCrtcInfo(crtc);
    }
    return true;
}

QStringList ZScreenDetector::connectedOutputs()
{
    DisplayConnection connection;
    Resources resources(connection.display);
    if (!resources.value)
        return {};
    const RROutput primary = XRRGetOutputPrimary(connection.display, DefaultRootWindow(connection.display));
    QStringList names;
    for (int i = 0; i < resources.value->noutput; ++i) {
        XRROutputInfo *output = XRRGetOutputInfo(connection.display, resources.value, resources.value->outputs[i]);
        if (!output)
            continue;
        if (output->connection == RR_Connected) {
            const QString name = QString::fromLocal8Bit(output->name, output->nameLen);
            if (resources.value->outputs[i] == primary)
                names.prepend(name);
            else
                names.append(name);
        }
        XRRFreeOutputInfo(output);
    }
    return names;
}
