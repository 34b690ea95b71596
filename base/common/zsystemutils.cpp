#include "base/common/zsystemutils.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QMutex>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "base/common/zcapturecontrols.h"
#include "base/common/zhiddendesktop.h"

void openOrCreateDesktop(ZDesktopHandle *out, const QString &name)
{
    if (out)
        *out = ZHiddenDesktop::acquire(name);
}

bool startProcessOnDesktop(ZDesktopHandle *desktop, const QString &application, const QStringList &arguments,
                           qint64 *pid)
{
    if (!desktop || !*desktop)
        return false;
    const QFileInfo program(application);
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return false;
    return startDetachedProgram(application, arguments, (*desktop)->environment().toStringList(), pid);
}

bool startDetachedProgram(const QString &application, const QStringList &arguments, const QStringList &environment,
                          qint64 *pid)
{
    if (!QFileInfo(application).isAbsolute())
        return false;
    // Spawned rather than forked: a forked copy of this many-threaded process runs code before it
    // runs the program, and once waited for good on a lock another thread held at the fork
    // Each list as the texts it holds and a null-ended array of pointers into them
    const auto terminated = [](QList<QByteArray> &texts) {
        std::vector<char *> pointers;
        for (QByteArray &text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    };
    QList<QByteArray> texts{QFile::encodeName(application)};
    for (const QString &argument : arguments)
        texts << argument.toLocal8Bit();
    QList<QByteArray> variables;
    for (const QString &entry : environment)
        variables << entry.toLocal8Bit();
    std::vector<char *> argv = terminated(texts);
    std::vector<char *> envp = terminated(variables);
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    // A clean start: no signal blocked or ignored that this process blocks or ignores (a
    // player that inherited a blocked SIGTERM would outlive whoever ends it)
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv.front(), nullptr, &attributes, argv.data(),
                                   environment.isEmpty() ? environ : envp.data());
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return false;
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error &) {
        // The program runs all the same; it stays a zombie after it ends
        qWarning("startDetachedProgram: no thread to reap process %d", int(child));
    }
    if (pid)
        *pid = child;
    return true;
}

void closeDesktop(ZDesktopHandle desktop)
{
    ZHiddenDesktop::release(desktop);
}

QList<ZCaptureDevice> captureDevices(const QString &deviceFolder)
{
    QList<ZCaptureDevice> devices;
    const QStringList nodes = QDir(deviceFolder).entryList({QStringLiteral("video*")}, QDir::System | QDir::Files,
                                                           QDir::Name);
    for (const QString &node : nodes) {
        const QString path = QDir(deviceFolder).filePath(node);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        v4l2_capability caps;
        std::memset(&caps, 0, sizeof caps);
        const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
        ::close(fd);
        if (!queried)
            continue;
        const quint32 nodeCaps = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
        if (!(nodeCaps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)))
            continue;
        ZCaptureDevice device;
        device.name = QString::fromUtf8(reinterpret_cast<const char *>(caps.card),
                                        int(strnlen(reinterpret_cast<const char *>(caps.card), sizeof caps.card)));
        device.path = path;
        devices << device;
    }
    return devices;
}

QString findCaptureFilter(const QString &name, const QString &deviceFolder)
{
    const QList<ZCaptureDevice> devices = captureDevices(deviceFolder);
    for (const ZCaptureDevice &device : devices)
        if (device.name == name)
            return device.path;
    for (const ZCaptureDevice &device : devices)
        if (device.path == name)
            return device.path;
    return QString();
}

int showCaptureDeviceProperties(const QString &name, QWidget *parent, const QString &deviceFolder)
{
    const QString node = findCaptureFilter(name, deviceFolder);
    if (node.isEmpty())
        return -2;
    bool opened = false;
    const QList<ZCaptureControl> controls = readCaptureControls(node, &opened);
    if (!opened)
        return -3;
    if (controls.isEmpty())
        return -1;
    ZCaptureControlsDialog dialog(name, controls, [node](quint32 id, int value) { return writeCaptureControl(node, id, value); },
                                  parent);
    dialog.exec();
    return 0;
}

bool toHexString(const char *source, char *target, int targetSize, int *count)
{
    if (count)
        *count = 0;
    if (!target || targetSize <= 0)
        return false;
    target[0] = '\0';
    if (!source || !count)
        return false;
    const size_t length = std::strlen(source);
    if (length > (static_cast<size_t>(targetSize) - 1) / 2)
        return false;
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(source[i]);
        target[2 * i] = digits[byte >> 4];
        target[2 * i + 1] = digits[byte & 0x0f];
    }
    target[2 * length] = '\0';
    *count = static_cast<int>(length);
    return true;
}

QByteArray toHexString(const QByteArray &source)
{
    return source.toHex().toUpper();
}

bool revealFile(const QString &path)
{
    return revealFile(path, QDBusConnection::sessionBus());
}

bool revealFile(const QString &path, QDBusConnection bus)
{
    if (path.isEmpty())
        return false;
    const QString file = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                           service, QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        qWarning("Revealing a file: %s", qPrintable(reply.errorMessage()));
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

namespace {
QMutex assistantMutex;
QString assistantOverride;
} // namespace

QString assistantProgram()
{
    QMutexLocker lock(&assistantMutex);
    if (!assistantOverride.isEmpty())
        return assistantOverride;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Sidekick"));
}

void setAssistantProgram(const QString &path)
{
    QMutexLocker lock(&assistantMutex);
    assistantOverride = path;
}
