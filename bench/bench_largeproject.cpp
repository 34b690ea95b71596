// Opening a project of many clips in the real program, as a person opens a file from the desktop:
// `zorvane <file>` (beside this program) with a home of its own on the display of DISPLAY, timed
// from the start until the operation log says the project is open, against the same for a project
// of one clip. The clips are links to one short H.264 file made by ffmpeg (their thumbnails are
// made while the project opens). Prints both times and their ratio, and the same for the close
// that SIGTERM starts, until the operation log's end line.
//   bench_largeproject [clips, default 2000]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "zvclipproject.h"
#include "zvoperationlog.h"

namespace {

using zvtest::operationLogText;

// Seconds from the program's start until it logged the project open; negative when it did not
// within ten minutes. A fresh home each time: no cached thumbnails, no settings.
struct Times
{
    double open = -1;
    double close = -1;
};

Times timeOpenAndClose(const QString &root, const QString &project)
{
    const QString home = root + QStringLiteral("/home");
    QDir(home).removeRecursively();
    for (const char *sub : {".config/Zorvane Vox", ".local/share", ".cache", "runtime", "tmp"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile ini(home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return {};
    ini.write("[General]\nAutoLoadProject=false\n");
    ini.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    environment.remove(QStringLiteral("EGL_PLATFORM"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + QStringLiteral("/runtime/none"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home);
    program.setStandardOutputFile(root + QStringLiteral("/zorvane.out"), QIODevice::Append);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zorvane"), {project});
    if (!program.waitForStarted(10000))
        return {};
    const QString opened = QStringLiteral("工程已打开：") + project;
    Times times;
    while (clock.elapsed() < 600000 && program.state() == QProcess::Running) {
        if (operationLogText(home).contains(opened)) {
            times.open = clock.nsecsElapsed() / 1e9;
            break;
        }
        QThread::msleep(50);
    }
    // The close: from SIGTERM until the log's last line of the running program
    clock.restart();
    program.terminate();
    while (times.open > 0 && clock.elapsed() < 120000 && program.state() == QProcess::Running) {
        if (operationLogText(home).contains(QStringLiteral("^_^ END ^_^"))) {
            times.close = clock.nsecsElapsed() / 1e9;
            break;
        }
        QThread::msleep(20);
    }
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int clips = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    QTemporaryDir root;
    const QString clip = root.filePath(QStringLiteral("clip.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25:duration=1",
                                            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg made no clip\n");
        return 1;
    }
    const QString large = root.filePath(QStringLiteral("large.Vox"));
    const QString single = root.filePath(QStringLiteral("single.Vox"));
    if (!zvtest::writeClipProject(large, clip, root.filePath(QStringLiteral("clips")), clips, 'B')
        || !zvtest::writeClipProject(single, clip, root.filePath(QStringLiteral("clips")), 1, 'B')) {
        std::fprintf(stderr, "no project written\n");
        return 1;
    }
    const Times one = timeOpenAndClose(root.path(), single);
    const Times many = timeOpenAndClose(root.path(), large);
    if (one.open <= 0 || many.open <= 0) {
        std::fprintf(stderr, "the program did not open a project (see its output in %s)\n", qPrintable(root.path()));
        root.setAutoRemove(false);
        return 1;
    }
    std::printf("open of %d clips in the program: %.2f s, of one clip: %.2f s; ratio %.2f\n", clips, many.open, one.open,
                many.open / one.open);
    if (one.close > 0 && many.close > 0)
        std::printf("close of %d clips: %.2f s, of one clip: %.2f s; ratio %.2f\n", clips, many.close, one.close,
                    many.close / one.close);
    else
        std::printf("close: no end line in the log\n");
    return 0;
}
