#include "zvtestenv.h"

#include <QMap>
#include <cstdio>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

namespace {
QTemporaryDir *g_root = nullptr;

void setEnv(const char *name, const QByteArray &value)
{
    ::setenv(name, value.constData(), 1);
}
} // namespace

void zvtest::preparePrivateEnvironment()
{
    const QByteArray base = qgetenv("ZV_TEST_TMP");
    g_root = new QTemporaryDir((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                               + QStringLiteral("/zvtest-XXXXXX"));
    const QString root = g_root->path();
    for (const char *sub : {"config", "data", "cache", "runtime", "home/Documents"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    setEnv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    setEnv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toLocal8Bit());
    setEnv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());
    setEnv("HOME", (root + QStringLiteral("/home")).toLocal8Bit());

    const QByteArray displayFile = qgetenv("ZV_DISPLAY_FILE");
    if (!displayFile.isEmpty()) {
        QFile file(QString::fromLocal8Bit(displayFile));
        if (file.open(QIODevice::ReadOnly)) {
            setEnv("DISPLAY", file.readAll().trimmed());
            setEnv("QT_QPA_PLATFORM", "xcb");
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setEnv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        setEnv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("EGL_PLATFORM"))
        setEnv("EGL_PLATFORM", "surfaceless");
}

QString zvtest::privateRoot()
{
    return g_root ? g_root->path() : QString();
}

QString zvtest::binaryPath(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

QStringList zvtest::sanitizerSignalsOff()
{
    static const char off[] = "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0";
    QStringList pairs;
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString set = qEnvironmentVariable(name);
        pairs << QString::fromLatin1(name) + QLatin1Char('=') + (set.isEmpty() ? QString() : set + QLatin1Char(':'))
                     + QLatin1String(off);
    }
    return pairs;
}

bool zvtest::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

namespace zvtest {

namespace {
QMap<QString, int (*)()> &childRoles()
{
    static QMap<QString, int (*)()> roles;
    return roles;
}
} // namespace

ChildRole::ChildRole(const char *name, int (*run)())
{
    childRoles().insert(QString::fromLatin1(name), run);
}

bool runAskedChildRole(int *status)
{
    const QString name = qEnvironmentVariable("ZV_TEST_CHILD");
    if (name.isEmpty())
        return false;
    int (*run)() = childRoles().value(name);
    *status = run ? run() : 2;
    if (!run)
        std::fprintf(stderr, "no child role named %s\n", qPrintable(name));
    return true;
}

} // namespace zvtest
