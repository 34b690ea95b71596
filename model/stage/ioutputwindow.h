#pragma once

#include <QObject>

#include "base/core/zglobal.h"

class ZCanvasItem;
class ZMonitorItem;
class ZRenderRectBase;
class ZRenderWindow;

// The output window of a monitor as the stage drives it: the window lives with the views, which
// install its maker at start-up; without a maker the monitor manager makes no window. The window
// is a Qt object declaring this interface, so qobject_cast finds it. Main thread.
class IOutputWindow
{
public:
    virtual ~IOutputWindow() = default;

    // The window as a Qt object, to watch for its destruction.
    virtual QObject *windowObject() = 0;
    // The monitor it shows; null when free.
    virtual ZMonitorItem *monitor() const = 0;
    // Binds the window to the monitor or, with null, frees and hides it.
    virtual void bindMonitor(ZMonitorItem *monitor) = 0;
    virtual void hideWindow() = 0;
    // The engine window on the play area, made on first request.
    virtual ZRenderWindow *renderWindow() = 0;
    // The engine window if it was made; never makes one.
    virtual ZRenderWindow *existingRenderWindow() const = 0;
    // Flag 4: "DrawLine" as test output; flag 2: "enableZAR" as crash prevention.
    virtual void applyOutputOptions(int flags) = 0;
    // Creates or updates the rect drawing the screen's region of the canvas into the window;
    // the rect, or null without engine objects.
    virtual ZRenderRectBase *addScreenCanvas(ZCanvasItem *canvas, ZMonitorItem *screen) = 0;
};
Q_DECLARE_INTERFACE(IOutputWindow, "Zorvane.IOutputWindow")

using OutputWindowMaker = IOutputWindow *(*)();
// Takes over the maker of the monitors' output windows (a new window, not shown, no parent).
ZV_EXPORT void installOutputWindowMaker(OutputWindowMaker maker);
