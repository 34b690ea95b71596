#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "base/core/zentrypoints.h"

class QMainWindow;
class ZLauncherKiosk;
class ZLauncherMonitorContainer;
class ZLauncherProgramContainer;

// The running product as the launcher assembles it once the application object exists: the
// stages, the main window, the program container and the two monitor containers, then the
// window's start-up step; and the teardown in the reverse order. The launcher, the stand-in
// launcher of the start-up tests and the tests of the running application all start here.
// Main thread.
class ZLauncherStartup
{
public:
    // The library's entry points that the start-up calls; the splash ones may be null.
    struct Entries
    {
        CreateSplashFunc createSplash = nullptr;
        ReleaseSplashFunc releaseSplash = nullptr;
        CreateZorvaneFunc createZorvane = nullptr;
    };
    // The entry points of the library this program is linked with.
    static Entries linkedEntries();

    explicit ZLauncherStartup(const Entries &entries);
    // stop().
    ~ZLauncherStartup();
    ZLauncherStartup(const ZLauncherStartup &) = delete;
    ZLauncherStartup &operator=(const ZLauncherStartup &) = delete;

    // Splash, the time-line window (before the stages, whose announcements make its canvases),
    // the default stages (before the window, so that they outlive it), the window, the
    // containers, then, with showWindow, the window's start-up step (it shows the window and
    // opens the start project). False when the library made no window; nothing is installed then.
    bool start(bool showWindow = true);
    // The window's start-up step, for a start without it.
    void showWindow();
    // The monitor containers emptied and uninstalled (Zeta first), then the program container.
    // The window and the stages stay: the library releases them. Safe to call twice.
    void stop();

    QMainWindow *window() const { return m_window; }
    ZLauncherProgramContainer *programs() const { return m_programs.get(); }
    ZLauncherMonitorContainer *outputs() const { return m_outputs.get(); }
    ZLauncherMonitorContainer *zetaOutputs() const { return m_zetaOutputs.get(); }
    // The time-line window; the play page holds it as one of its panels.
    QWidget *timeLineWindow() const { return m_timeLine; }
    // The display variant's kiosk page owner; null in the other variants.
    ZLauncherKiosk *kiosk() const { return m_kiosk.get(); }

private:
    Entries m_entries;
    QMainWindow *m_window = nullptr;
    QPointer<QWidget> m_timeLine;
    std::unique_ptr<ZLauncherProgramContainer> m_programs;
    std::unique_ptr<ZLauncherMonitorContainer> m_zetaOutputs;
    std::unique_ptr<ZLauncherMonitorContainer> m_outputs;
    std::unique_ptr<ZLauncherKiosk> m_kiosk;
};
