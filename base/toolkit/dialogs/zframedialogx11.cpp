// Whether the X screen draws translucent windows: a compositing manager owns its selection.
// Xlib's macros stay in this file.

#include "base/toolkit/dialogs/zframedialog.h"

#include <QGuiApplication>
#include <QString>

#include <X11/Xlib.h>

bool ZFrameDialog::translucencyShown()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    // Asked at each dialog: a compositor may start or stop while the program runs
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const QByteArray name = QStringLiteral("_NET_WM_CM_S%1").arg(DefaultScreen(display)).toLatin1();
    const Atom selection = XInternAtom(display, name.constData(), False);
    const bool owned = XGetSelectionOwner(display, selection) != None;
    XCloseDisplay(display);
    return owned;
}
