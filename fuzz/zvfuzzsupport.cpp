#include "zvfuzzsupport.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void fuzzSupportMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        abort();
    }
}

} // namespace

namespace ZvFuzz {

void quietLogs()
{
    qInstallMessageHandler(fuzzSupportMessage);
    setenv("AV_LOG_FORCE_NOCOLOR", "1", 1);
}

const std::string &privateFolder()
{
    static const std::string folder = [] {
        const char *base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zvfuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            abort();
        return pattern;
    }();
    return folder;
}

void ensureApplication()
{
    // Never deleted: it must outlive everything the targets keep until exit
    static QApplication *application = nullptr;
    if (application)
        return;
    const std::string root = privateFolder();
    for (const char *name : {"config", "data", "cache", "runtime"})
        QDir().mkpath(QString::fromStdString(root + "/" + name));
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    chmod((root + "/runtime").c_str(), 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "zvfuzz";
    static char *argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
}

std::string memoryFile(const uint8_t *data, size_t size)
{
    static const int fd = memfd_create("zvfuzz-input", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0)
        abort();
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            abort();
        written += static_cast<size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace ZvFuzz
