#include "zlauncheredid.h"

#include <QByteArray>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>

namespace zlauncheredid {

std::array<quint8, 128> outputEdid(Display *display, RROutput output, Atom edidAtom)
{
    std::array<quint8, 128> block{};
    if (edidAtom == None)
        return block;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XRRGetOutputProperty(display, output, edidAtom, 0, 32, False, False, AnyPropertyType, &type, &format, &count,
                             &after, &data) == Success
        && data && format == 8)
        std::copy_n(data, std::min<unsigned long>(count, block.size()), block.begin());
    if (data)
        XFree(data);
    return block;
}

bool hasMonitors(Display *display)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor)
           && (major > 1 || (major == 1 && minor >= 5));
}

// The active monitors of one X screen, primary first; the whole screen when there are none.
QVector<ZLauncherXDisplay> screenDisplays(Display *display, int screen, bool monitors, Atom edidAtom)
{
    QVector<ZLauncherXDisplay> displays;
    int count = 0;
    XRRMonitorInfo *list = monitors ? XRRGetMonitors(display, RootWindow(display, screen), True, &count) : nullptr;
    for (int i = 0; list && i < count; ++i) {
        const XRRMonitorInfo &monitor = list[i];
        if (monitor.width <= 0 || monitor.height <= 0)
            continue;
        ZLauncherXDisplay entry;
        entry.xScreen = screen;
        entry.rect = QRect(monitor.x, monitor.y, monitor.width, monitor.height);
        entry.primary = monitor.primary;
        if (char *name = XGetAtomName(display, monitor.name)) {
            entry.name = QString::fromLocal8Bit(name);
            XFree(name);
        }
        if (monitor.noutput > 0)
            entry.edid = outputEdid(display, monitor.outputs[0], edidAtom);
        displays.append(entry);
    }
    if (list)
        XRRFreeMonitors(list);
    std::stable_sort(displays.begin(), displays.end(),
                     [](const ZLauncherXDisplay &a, const ZLauncherXDisplay &b) { return a.primary && !b.primary; });
    if (displays.isEmpty()) {
        ZLauncherXDisplay whole;
        whole.xScreen = screen;
        whole.rect = QRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
        whole.primary = true;
        displays.append(whole);
    }
    return displays;
}

} // namespace zlauncheredid

QVector<ZLauncherXDisplay> readXDisplays()
{
    QVector<ZLauncherXDisplay> displays;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return displays;
    const bool monitors = zlauncheredid::hasMonitors(display);
    const Atom edidAtom = monitors ? XInternAtom(display, RR_PROPERTY_RANDR_EDID, True) : Atom(None);
    const int first = DefaultScreen(display);
    displays += zlauncheredid::screenDisplays(display, first, monitors, edidAtom);
    for (int s = 0; s < ScreenCount(display); ++s) {
        if (s != first)
            displays += zlauncheredid::screenDisplays(display, s, monitors, edidAtom);
    }
    XCloseDisplay(display);
    return displays;
}
