#include "zvtestenv.h"

#include <gtest/gtest.h>

#include <QMap>
#include <cstdio>

#include <QByteArray>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
QTemporaryDir *g_root = nullptr;
pid_t g_rootOwner = 0;

// The private folder goes with the process that made it (a forked child that exits leaves it):
// test programs run by hand, outside the test command's own folder, would fill the temporary
// folder with one per run
void removePrivateRoot()
{
    if (g_root && ::getpid() == g_rootOwner) {
        delete g_root;
        g_root = nullptr;
    }
}

void setEnv(const char *name, const QByteArray &value)
{
    ::setenv(name, value.constData(), 1);
}

} // namespace

// The server ends when this process has ended, even after a crash (the parent-death signal),
// never before: X connections that the libraries close late, or never, would see the server go
// during the exit and end the process with an I/O error.
QByteArray zvtest::startXServer(const QStringList &screens, const QString &logPath, qint64 *pid)
{
    *pid = 0;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return QByteArray();
    const QByteArray log = logPath.toLocal8Bit();
    QList<QByteArray> arguments{"Xvfb", "-displayfd", "3"};
    for (int i = 0; i < screens.size(); ++i)
        arguments << "-screen" << QByteArray::number(i) << screens.at(i).toLatin1();
    arguments << "-nolisten" << "tcp" << "-noreset";
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t owner = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != owner)
            ::_exit(127);
        ::dup2(fds[1], 3); // dup2 leaves the copy open across exec
        const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::execvp("Xvfb", argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return QByteArray();
    }
    QByteArray number;
    pollfd wait{fds[0], POLLIN, 0};
    QDeadlineTimer deadline(20000);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        if (::poll(&wait, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            break;
        char chunk[16];
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        number.append(chunk, int(got));
    }
    ::close(fds[0]);
    number = number.trimmed();
    if (number.isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start; its log is %s\n", log.constData());
        stopXServer(child);
        return QByteArray();
    }
    *pid = child;
    return ':' + number;
}

void zvtest::stopXServer(qint64 pid)
{
    if (pid <= 0)
        return;
    ::kill(pid_t(pid), SIGTERM);
    ::waitpid(pid_t(pid), nullptr, 0);
}

void zvtest::preparePrivateEnvironment()
{
    const QByteArray base = qgetenv("ZV_TEST_TMP");
    g_root = new QTemporaryDir((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                               + QStringLiteral("/zvtest-XXXXXX"));
    g_rootOwner = ::getpid();
    std::atexit(removePrivateRoot);
    const QString root = g_root->path();
    for (const char *sub : {"config", "data", "cache", "runtime", "home/Documents"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    setEnv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    setEnv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toLocal8Bit());
    setEnv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toLocal8Bit());
    setEnv("HOME", (root + QStringLiteral("/home")).toLocal8Bit());
    // The console and text-command channels on free ports: a program on this machine may hold
    // the fixed ones
    {
        QDir().mkpath(root + QStringLiteral("/config/Zorvane Vox"));
        QFile ini(root + QStringLiteral("/config/Zorvane Vox/ZConfig.ini"));
        if (!ini.exists() && ini.open(QIODevice::WriteOnly))
            ini.write("[General]\nConsoleUdpPort=0\nTextCommandUdpPort=0\n");
    }
    // No session bus but a test's own (those connect by address): without an address, D-Bus
    // autolaunches one through the X server by forking this many-threaded process when Qt's
    // accessibility first asks for the bus, and a child that hung there held the test for good
    setEnv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + root + QStringLiteral("/runtime/no-session-bus")).toLocal8Bit());

    // Display suites: a server of this process's own; its children share it
    if (qEnvironmentVariableIsSet("ZV_OWN_DISPLAY")) {
        ::unsetenv("ZV_OWN_DISPLAY");
        // It lives as long as this process
        qint64 server = 0;
        const QByteArray display = zvtest::startXServer({QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")},
                                                        root + QStringLiteral("/xvfb.log"), &server);
        if (display.isEmpty()) {
            std::fprintf(stderr, "no X server for a display test\n");
            std::exit(1);
        }
        setEnv("DISPLAY", display);
        setEnv("QT_QPA_PLATFORM", "xcb");
    }
    const QByteArray displayFile = qgetenv("ZV_DISPLAY_FILE");
    if (!displayFile.isEmpty() && qgetenv("QT_QPA_PLATFORM") != "xcb") {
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
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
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
        if (deadline.hasExpired()) {
            // A handler that held the thread past the deadline (a library loaded, a command run)
            // leaves the awaited event due but undelivered: it gets one more round
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return condition();
        }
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

namespace {

// Runs ffmpeg once, its output (both channels) into *output
bool runFfmpegOnce(const QStringList &arguments, QString *output, int timeoutMs)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-nostdin"), QStringLiteral("-y")}
                     + arguments);
    const bool made = ffmpeg.waitForFinished(timeoutMs) && ffmpeg.exitStatus() == QProcess::NormalExit
        && ffmpeg.exitCode() == 0;
    if (!made && ffmpeg.state() != QProcess::NotRunning) {
        ffmpeg.kill();
        ffmpeg.waitForFinished(5000);
    }
    if (output)
        *output = QString::fromLocal8Bit(ffmpeg.readAll());
    return made;
}

// The run's stored copy of what the arguments make, or empty when they read a file (whose content
// may differ between tests), write several files or no file, or no run folder is set
QString storedCopyOf(const QStringList &arguments)
{
    const QString run = qEnvironmentVariable("ZV_TEST_TMP");
    if (run.isEmpty() || arguments.isEmpty())
        return QString();
    const QString target = arguments.last();
    if (target.contains(QLatin1Char('%')) || target.contains(QLatin1String(":")) || target == QLatin1String("-"))
        return QString();
    QCryptographicHash key(QCryptographicHash::Sha1);
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i].contains(QLatin1Char('/')) && QFileInfo::exists(arguments[i]))
            return QString();
        key.addData(arguments[i].toUtf8());
        key.addData("\n", 1);
    }
    // The suffix chooses the container
    const QString suffix = QFileInfo(target).suffix();
    return QStringLiteral("%1/ffmpeg-made/%2%3%4")
        .arg(run, QString::fromLatin1(key.result().toHex()), suffix.isEmpty() ? QString() : QStringLiteral("."), suffix);
}

} // namespace

bool zvtest::runFfmpeg(const QStringList &arguments, QString *output, int timeoutMs)
{
    const QString stored = storedCopyOf(arguments);
    if (stored.isEmpty())
        return runFfmpegOnce(arguments, output, timeoutMs);
    if (!QFileInfo::exists(stored)) {
        QDir().mkpath(QFileInfo(stored).path());
        // Made under a name of this process's and renamed whole: a test beside it never copies half
        const QString part = QStringLiteral("%1/part-%2-%3").arg(QFileInfo(stored).path()).arg(QCoreApplication::applicationPid())
                                 .arg(QFileInfo(stored).fileName());
        QStringList made = arguments;
        made.last() = part;
        if (!runFfmpegOnce(made, output, timeoutMs)) {
            QFile::remove(part);
            return false;
        }
        // Another test may have stored the same meanwhile: either copy serves
        if (!QFile::rename(part, stored))
            QFile::remove(part);
        if (!QFileInfo::exists(stored))
            return false;
    }
    QFile::remove(arguments.last());
    if (QFile::copy(stored, arguments.last()))
        return true;
    if (output)
        *output = QStringLiteral("the stored copy %1 could not be copied to %2").arg(stored, arguments.last());
    return false;
}

namespace {
// A file in the folder made from one of ffmpeg's sources and the options after it; its path, empty
// when it could not be made
QString makeFromSource(const QString &folder, const QString &name, const QString &source, const QStringList &options)
{
    const QString path = QDir(folder).filePath(name);
    return zvtest::runFfmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source}
                                 + options + QStringList{path},
                             nullptr, 60000)
        ? path
        : QString();
}
} // namespace

QString zvtest::makeColourClip(const QString &folder, const QString &name, const QString &colour, int seconds)
{
    return makeFromSource(folder, name, QStringLiteral("color=c=%1:s=320x180:r=25:d=%2").arg(colour).arg(seconds),
                          {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
}

QVector<qint16> zvtest::samplesFrom(const QString &file, qint64 offset)
{
    QFile in(file);
    QVector<qint16> samples;
    if (!in.open(QIODevice::ReadOnly) || !in.seek(offset & ~qint64(1)))
        return samples;
    const QByteArray bytes = in.readAll();
    samples.resize(bytes.size() / 2);
    memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

int zvtest::peak(const QVector<qint16> &samples)
{
    int value = 0;
    for (qint16 s : samples)
        value = qMax(value, qAbs(int(s)));
    return value;
}

qint64 zvtest::fileSize(const QString &file)
{
    return QFileInfo(file).size();
}

QString zvtest::makeToneClip(const QString &folder, const QString &name, double seconds, int frequency)
{
    return makeFromSource(folder, name,
                          QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2").arg(frequency).arg(seconds),
                          {QStringLiteral("-ac"), QStringLiteral("2")});
}

QString zvtest::turnMp4QuarterClockwise(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return QStringLiteral("%1 cannot be opened: %2").arg(path, file.errorString());
    QByteArray bytes = file.readAll();
    const int tkhd = bytes.indexOf("tkhd");
    if (tkhd <= 4)
        return QStringLiteral("%1 holds no track header").arg(path);
    // The matrix's a b / c d (16.16) after 44 bytes of the track header
    const int values[4][2] = {{0, 0}, {1, 1}, {3, -1}, {4, 0}};
    for (const auto &v : values) {
        const quint32 fixed = static_cast<quint32>(v[1] * 65536);
        for (int k = 0; k < 4; ++k)
            bytes[tkhd + 44 + v[0] * 4 + k] = static_cast<char>((fixed >> (24 - 8 * k)) & 0xFF);
    }
    if (!file.seek(0) || file.write(bytes) != bytes.size())
        return QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
    return QString();
}
