#pragma once

#include <QObject>

// An open warp and blend editor page as the warp and blend manager reaches it: the page lives with
// the views and is a Qt object declaring this interface, so qobject_cast finds it. Main thread.
class IWarpPage
{
public:
    virtual ~IWarpPage() = default;

    // Hands the page's warp and blend objects to the manager.
    virtual void commitToManager() = 0;
    // Project closing: everything on the engine goes now, the page itself once it may.
    virtual void closeForProject() = 0;
};
Q_DECLARE_INTERFACE(IWarpPage, "Zorvane.IWarpPage")
