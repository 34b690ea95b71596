#include "zlauncheredid.h"

#include <QByteArray>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>

QMap<QString, std::array<quint8, 128>> readOutputEdids()
{
    QMap<QString, std::array<quint8, 128>> edids;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return edids;
    int eventBase = 0;
    int errorBase = 0;
    const Atom edidAtom = XInternAtom(display, RR_PROPERTY_RANDR_EDID, True);
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        for (int s = 0; s < ScreenCount(display); ++s) {
            XRRScreenResources *resources = XRRGetScreenResourcesCurrent(display, RootWindow(display, s));
            for (int i = 0; resources && i < resources->noutput; ++i) {
                XRROutputInfo *info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
                if (!info)
                    continue;
                const QString name = QString::fromLocal8Bit(info->name, info->nameLen);
                std::array<quint8, 128> block{};
                Atom type = None;
                int format = 0;
                unsigned long count = 0;
                unsigned long after = 0;
                unsigned char *data = nullptr;
                if (edidAtom != None
                    && XRRGetOutputProperty(display, resources->outputs[i], edidAtom, 0, 32, False, False,
                                            AnyPropertyType, &type, &format, &count, &after, &data) == Success
                    && data && format == 8) {
                    std::copy_n(data, std::min<unsigned long>(count, block.size()), block.begin());
                }
                if (data)
                    XFree(data);
                edids.insert(name, block);
                XRRFreeOutputInfo(info);
            }
            if (resources)
                XRRFreeScreenResources(resources);
        }
    }
    XCloseDisplay(display);
    return edids;
}
