#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zentrypoints.h"
#include "zlauncherstartup.h"
#include "model/stage/zoutputplatform.h"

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

    // The product, assembled as every start of it is
    int status = 1;
    {
        ZLauncherStartup startup({entries.createSplash, entries.releaseSplash, entries.createZorvane});
        if (startup.start())
            status = app->exec();
    }
    delete app;
    entries.releaseZorvane();
    return status;
}
