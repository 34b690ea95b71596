#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMainWindow>
#include <QSplashScreen>
#include <cstdio>

#include "zconfiger.h"
#include "zentrypoints.h"
#include "zlaunchermonitorcontainer.h"
#include "zlauncherprogramcontainer.h"
#include "zetamonitormanager.h"
#include "zmonitormanager.h"
#include "zoutputplatform.h"
#include "zprogrammanager.h"
#include "zstagemanager.h"

namespace {

struct CoreEntries
{
    CreateZorAppFunc createZorApp = nullptr;
    CreateSplashFunc createSplash = nullptr;
    ReleaseSplashFunc releaseSplash = nullptr;
    CreateZorvaneFunc createZorvane = nullptr;
    ReleaseZorvaneFunc releaseZorvane = nullptr;
    GetObjectFactoryFunc getObjectFactory = nullptr;
};

template <class F>
bool resolveEntry(QLibrary &library, const char *name, F *target)
{
    *target = reinterpret_cast<F>(library.resolve(name));
    if (!*target)
        std::fprintf(stderr, "zorvane: %s missing in %s\n", name, qPrintable(library.fileName()));
    return *target != nullptr;
}

// The folder of this program; no application object exists yet.
QString programFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

int main(int argc, char **argv)
{
    QLibrary core(programFolder() + QStringLiteral("/libZorvaneCore.so"));
    if (!core.load()) {
        std::fprintf(stderr, "zorvane: %s\n", qPrintable(core.errorString()));
        return 1;
    }
    CoreEntries entries;
    if (!resolveEntry(core, "CreateZorApp", &entries.createZorApp)
        || !resolveEntry(core, "CreateSplash", &entries.createSplash)
        || !resolveEntry(core, "ReleaseSplash", &entries.releaseSplash)
        || !resolveEntry(core, "CreateZorvane", &entries.createZorvane)
        || !resolveEntry(core, "ReleaseZorvane", &entries.releaseZorvane))
        return 1;

    // Crash reports go to the dump folder, from the start-up on
    using OpenCrashHandlerFunc = void (*)(bool, const char *, const char *);
    if (auto openCrashHandler = reinterpret_cast<OpenCrashHandlerFunc>(core.resolve("OpenUnhandledException")))
        openCrashHandler(false, QFile::encodeName(ZConfiger::getAppDataDumpPath()).constData(),
                         "ZorvaneVox_Zorvane_4.8.0.19560");

    prepareOutputWindowPlatform();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication *app = entries.createZorApp(kZorvaneStartupKey, argc, argv);
    if (!app) {
        // Another instance took over the command line, or the library refused to start
        entries.releaseZorvane();
        return 0;
    }

    if (QSplashScreen *splash = entries.createSplash()) {
        splash->show();
        QCoreApplication::processEvents();
    }
    // The show's stages, the real one current; made before the window, so that they are released
    // after it (its canvases and echo views use them to the end)
    StageManagerGetter()->createDefaultStages();
    QMainWindow *window = entries.createZorvane(kZorvaneStartupKey);
    entries.releaseSplash();
    if (!window) {
        delete app;
        entries.releaseZorvane();
        return 1;
    }
    // The container that owns the programs
    auto *programs = new ZLauncherProgramContainer;
    ZProgramManager::instance()->setContainer(programs);

    // The project's monitors and screens live here; the manager reaches them through it
    // The Zeta device's screens live in a container of their own. Both managers publish this
    // machine's displays: the show's manager last, so its names stand
    auto *zetaOutputs = new ZLauncherMonitorContainer(ZetaMonitorManager::instance());
    ZetaMonitorManager::instance()->setMonitorSet(zetaOutputs);
    auto *outputs = new ZLauncherMonitorContainer;
    MonitorManagerGetter()->setMonitorSet(outputs);

    // The window's start-up step shows it and opens the start project; the containers are in
    // place first, so that a project opened there gets its monitors and output windows
    QMetaObject::invokeMethod(window, "initAfterShow");

    const int status = app->exec();
    ZetaMonitorManager::instance()->clearAll();
    ZetaMonitorManager::instance()->setMonitorSet(nullptr);
    delete zetaOutputs;
    MonitorManagerGetter()->clearAll();
    MonitorManagerGetter()->setMonitorSet(nullptr);
    delete outputs;
    ZProgramManager::instance()->setContainer(nullptr);
    delete programs;
    delete app;
    entries.releaseZorvane();
    return status;
}
