#include "zlauncherstartup.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QSplashScreen>

#include "model/effects/zeffectcataloguetable.h"
#include "zlauncherentrances.h"
#include "zlauncherkiosk.h"
#include "model/stage/zetamonitormanager.h"
#include "zlaunchermonitorcontainer.h"
#include "zlauncherprogramcontainer.h"
#include "model/stage/zmonitormanager.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstagemanager.h"
#include "surfaces/timeline/widgets/ztimelinewidget.h"

ZLauncherStartup::Entries ZLauncherStartup::linkedEntries()
{
    Entries entries;
    entries.createSplash = &CreateSplash;
    entries.releaseSplash = &ReleaseSplash;
    entries.createZorvane = &CreateZorvane;
    return entries;
}

ZLauncherStartup::ZLauncherStartup(const Entries &entries) : m_entries(entries) {}

ZLauncherStartup::~ZLauncherStartup()
{
    stop();
}

bool ZLauncherStartup::start(bool showWindow)
{
    if (m_window || !m_entries.createZorvane)
        return m_window != nullptr;
    if (QSplashScreen *splash = m_entries.createSplash ? m_entries.createSplash() : nullptr) {
        splash->show();
        QCoreApplication::processEvents();
    }
    // The effects and the tool entrances the program offers, before the media library builds its
    // groups
    ZvFillEffectCatalogue();
    ZvFillEntranceCreators();
    // The time line mirrors the stages from their announcements: it exists before them
    if (!m_timeLine)
        m_timeLine = new ZTimeLineWidget(nullptr);
    // The show's stages, the real one current; made before the window, so that they are released
    // after it (its canvases and echo views use them to the end)
    StageManagerGetter()->createDefaultStages();
    m_window = m_entries.createZorvane(kZorvaneStartupKey);
    if (m_entries.releaseSplash)
        m_entries.releaseSplash();
    if (!m_window) {
        delete m_timeLine.data();
        return false;
    }
    // The container that owns the programs
    m_programs = std::make_unique<ZLauncherProgramContainer>();
    ZProgramManager::instance()->setContainer(m_programs.get());

    // The project's monitors and screens live here; the manager reaches them through it
    // The Zeta device's screens live in a container of their own. Both managers publish this
    // machine's displays: the show's manager last, so its names stand
    m_zetaOutputs = std::make_unique<ZLauncherMonitorContainer>(ZetaMonitorManager::instance());
    ZetaMonitorManager::instance()->setMonitorSet(m_zetaOutputs.get());
    m_outputs = std::make_unique<ZLauncherMonitorContainer>();
    MonitorManagerGetter()->setMonitorSet(m_outputs.get());

    // The display variant's kiosk page, hidden until an output window's double click
    if (ZLauncherKiosk::wanted())
        m_kiosk = std::make_unique<ZLauncherKiosk>();

    // The containers are in place first, so that a project opened there gets its monitors and
    // output windows
    if (showWindow)
        this->showWindow();
    return true;
}

void ZLauncherStartup::showWindow()
{
    if (m_window)
        QMetaObject::invokeMethod(m_window, "initAfterShow");
}

void ZLauncherStartup::stop()
{
    m_kiosk.reset();
    // A time line no page took goes here; a page's goes with the window
    if (m_timeLine && !m_timeLine->parent())
        delete m_timeLine.data();
    if (m_zetaOutputs) {
        ZetaMonitorManager::instance()->clearAll();
        ZetaMonitorManager::instance()->setMonitorSet(nullptr);
        m_zetaOutputs.reset();
    }
    if (m_outputs) {
        MonitorManagerGetter()->clearAll();
        MonitorManagerGetter()->setMonitorSet(nullptr);
        m_outputs.reset();
    }
    if (m_programs) {
        ZProgramManager::instance()->setContainer(nullptr);
        m_programs.reset();
    }
}
