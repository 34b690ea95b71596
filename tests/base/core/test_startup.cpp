#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "hostprocess.h"
#include "base/core/zexitwatchdog.h"
#include "app/approot/zorvaneapplication.h"
#include "zvtestenv.h"

// Start-up, single instance and hand-over, driven through real processes: the application
// object is one per process, so each case runs the stand-in launcher zvapphost.
namespace startuptest {

// A first instance that is up and listening.
std::unique_ptr<Host> startFirst(const UserDirs &dirs, QStringList env = {})
{
    auto host = std::make_unique<Host>(dirs, env);
    host->start({});
    EXPECT_FALSE(host->waitLine(QStringLiteral("ready")).isEmpty()) << qPrintable(host->lines().join('\n'));
    return host;
}

// Runs a second start and returns its exit status.
int secondStart(const UserDirs &dirs, const QStringList &arguments, QStringList *output = nullptr)
{
    Host second(dirs);
    second.start(arguments);
    const int status = second.finish();
    if (output)
        *output = second.lines();
    return status;
}

} // namespace startuptest

using namespace startuptest;

TEST(StartupProcess, SecondStartHandsOverTheAbsoluteProjectPath)
{
    UserDirs dirs;
    auto first = startFirst(dirs);
    QFile project(dirs.work + QStringLiteral("/Main Show.VOX"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();

    QStringList output;
    // A relative path: the running instance works in another folder
    EXPECT_EQ(secondStart(dirs, {QStringLiteral("Main Show.VOX")}, &output), 3);
    EXPECT_TRUE(output.contains(QStringLiteral("refused")));
    for (const QString &line : output)
        EXPECT_FALSE(line.startsWith(QStringLiteral("box:"))) << qPrintable(line);
    EXPECT_EQ(first->waitLine(QStringLiteral("open:")), QStringLiteral("open:") + QFileInfo(project).absoluteFilePath());
    EXPECT_EQ(dirs.commandLine(), zvtest::binaryPath(QStringLiteral("zvapphost")) + QLatin1Char('*')
                                      + QFileInfo(project).absoluteFilePath());
    EXPECT_TRUE(dirs.logText().contains(QFileInfo(project).absoluteFilePath()));

    first->send("quit");
    EXPECT_EQ(first->finish(), 0);
    EXPECT_FALSE(first->waitLine(QStringLiteral("hook:exit")).isEmpty());
}

TEST(StartupProcess, OnlyAnExistingProjectFileAsFirstArgumentIsOpened)
{
    UserDirs dirs;
    auto first = startFirst(dirs);
    const QString valid = dirs.work + QStringLiteral("/final.pel");
    QFile(valid).open(QIODevice::WriteOnly);
    QFile(dirs.work + QStringLiteral("/show.vox.bak")).open(QIODevice::WriteOnly);
    QFile(dirs.work + QStringLiteral("/later.vox")).open(QIODevice::WriteOnly);

    // Each of these posts nothing; the valid start after them proves it
    EXPECT_EQ(secondStart(dirs, {}), 3);
    EXPECT_EQ(dirs.commandLine(), zvtest::binaryPath(QStringLiteral("zvapphost")));
    EXPECT_EQ(secondStart(dirs, {QStringLiteral("--fullscreen"), QStringLiteral("later.vox")}), 3);
    EXPECT_EQ(secondStart(dirs, {QStringLiteral("show.vox.bak")}), 3);
    EXPECT_EQ(secondStart(dirs, {QStringLiteral("a*b"), QStringLiteral("c%")}), 3);
    EXPECT_EQ(dirs.commandLine(), zvtest::binaryPath(QStringLiteral("zvapphost")) + QStringLiteral("*a%2Ab*c%25"))
        << "each argument whole, its '*' and '%' written out";

    QStringList output;
    EXPECT_EQ(secondStart(dirs, {QStringLiteral("missing.vox")}, &output), 3);
    // The second start says that it handed nothing over
    bool told = false;
    for (const QString &line : output)
        told = told || (line.startsWith(QStringLiteral("box:Zorvane Vox|")) && line.contains(QStringLiteral("missing.vox")));
    EXPECT_TRUE(told) << qPrintable(output.join('\n'));
    EXPECT_FALSE(dirs.commandLine().contains(QStringLiteral("missing.vox")));

    EXPECT_EQ(secondStart(dirs, {valid}), 3);
    EXPECT_EQ(first->waitLine(QStringLiteral("open:")), QStringLiteral("open:") + valid);
    first->send("quit");
    EXPECT_EQ(first->finish(), 0);
}

TEST(StartupProcess, AProjectPathWithAnyCharacterIsHandedOverIntact)
{
    UserDirs dirs;
    auto first = startFirst(dirs);
    for (const QString &name : {QStringLiteral("Act*1 100%25.vox"), QStringLiteral("*.Vox"), QStringLiteral("a%2Ab*.pel")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dirs.work + QLatin1Char('/') + name;
        QFile project(path);
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.close();
        EXPECT_EQ(secondStart(dirs, {name, QStringLiteral("--then*this")}), 3);
        EXPECT_EQ(first->waitLine(QStringLiteral("open:")), QStringLiteral("open:") + path);
    }
    const QStringList arguments{QStringLiteral("/p"), QStringLiteral("*"), QStringLiteral("%"), QStringLiteral("%2A"),
                                QString(), QStringLiteral("\u8868*\u6f14")};
    EXPECT_EQ(ZorvaneApplication::decodeCommandLine(ZorvaneApplication::encodeCommandLine(arguments)), arguments);
    first->send("quit");
    EXPECT_EQ(first->finish(), 0);
}

// Whether a process other than this one waits for the lock on the file (from /proc/locks).
bool startupLockAwaited(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QString inode = QLatin1Char(':') + QString::number(st.st_ino) + QLatin1Char(' ');
    for (const QByteArray &line : locks.readAll().split('\n'))
        if (line.contains("-> FLOCK") && QString::fromLatin1(line).contains(inode))
            return true;
    return false;
}

TEST(StartupProcess, AStartChecksForARunningInstanceOnlyUnderTheInstanceLock)
{
    UserDirs dirs;
    const QString lockPath = dirs.runtime + QStringLiteral("/Zorvane Vox5127webengine.lock");
    const int lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    // A start while another holds the lock waits for it before it looks for an instance
    Host waiting(dirs);
    waiting.start({});
    QElapsedTimer clock;
    clock.start();
    bool awaited = false;
    while (!(awaited = startupLockAwaited(lockPath)) && clock.elapsed() < kWaitMs)
        QThread::msleep(5);
    EXPECT_TRUE(awaited) << "the start did not wait for the instance lock";
    // The holder became the instance meanwhile: released, the waiting start finds it
    QLocalServer instance;
    ASSERT_TRUE(instance.listen(dirs.runtime + QStringLiteral("/Zorvane Vox5127webengine")));
    ::flock(lock, LOCK_UN);
    ::close(lock);
    EXPECT_EQ(waiting.finish(), 3);
}

TEST(StartupProcess, TwoStartsAtOnceMakeOneInstance)
{
    UserDirs dirs;
    Host one(dirs);
    Host two(dirs);
    one.start({});
    two.start({});
    // One becomes the instance, the other hands over and ends
    QElapsedTimer clock;
    clock.start();
    int ended = -1;
    Host *remaining = nullptr;
    while (clock.elapsed() < kWaitMs && !remaining) {
        if (one.ended(5)) {
            ended = one.status();
            remaining = &two;
        } else if (two.ended(5)) {
            ended = two.status();
            remaining = &one;
        }
    }
    ASSERT_NE(remaining, nullptr) << "both starts stayed: both took the instance";
    EXPECT_EQ(ended, 3);
    EXPECT_FALSE(remaining->waitLine(QStringLiteral("ready")).isEmpty())
        << "the instance said:\n" << qPrintable(remaining->lines().join(QLatin1Char('\n'))) << "\nand wrote:\n"
        << qPrintable(remaining->errorText());
    remaining->send("quit");
    EXPECT_EQ(remaining->finish(), 0);
}

TEST(StartupProcess, HiddenMainWindowOnlyTellsThatAnInstanceRuns)
{
    UserDirs dirs;
    auto first = startFirst(dirs, {QStringLiteral("ZVHOST_HIDDEN=1")});
    const QString valid = dirs.work + QStringLiteral("/hidden.vox");
    QFile(valid).open(QIODevice::WriteOnly);
    EXPECT_EQ(secondStart(dirs, {valid}), 3);
    EXPECT_EQ(first->waitLine(QStringLiteral("box:")), QStringLiteral("box:Zorvane Vox|程序实例正在运行!"));
    first->send("exit");
    EXPECT_EQ(first->finish(), 0);
    for (const QString &line : first->lines())
        EXPECT_FALSE(line.startsWith(QStringLiteral("open:"))) << qPrintable(line);
}

TEST(StartupProcess, HandshakeMismatchShowsTheBoxAndRefuses)
{
    struct Case
    {
        QString exeName;
        QString title;
    };
    const Case cases[] = {{QString(), QStringLiteral("Zorvane Vox")},
                          {QStringLiteral("Display"), QStringLiteral("Zorvane Vox_Display")},
                          {QStringLiteral("Study"), QStringLiteral("Zorvane Vox_Study")}};
    for (const Case &c : cases) {
        UserDirs dirs;
        if (!c.exeName.isEmpty())
            dirs.setConfig(QStringLiteral("ExeName"), c.exeName);
        Host host(dirs, {QStringLiteral("ZVHOST_KEY=1234")});
        host.start({});
        EXPECT_EQ(host.finish(), 3) << qPrintable(c.exeName);
        EXPECT_TRUE(host.lines().contains(QStringLiteral("box:%1|库版本不匹配，无法启动程序!").arg(c.title)))
            << qPrintable(host.lines().join('\n'));
        if (c.exeName.isEmpty()) {
            // The refused object is gone: a new start is a first instance again
            Host again(dirs);
            again.start({});
            EXPECT_FALSE(again.waitLine(QStringLiteral("ready")).isEmpty());
        }
    }
}

TEST(StartupProcess, DisplayInstanceHoldsBothNames)
{
    UserDirs display;
    display.setConfig(QStringLiteral("ExeName"), QStringLiteral("Display"));
    auto first = startFirst(display);
    EXPECT_TRUE(QFileInfo::exists(display.runtime + QStringLiteral("/Zorvane_Display5127webengine")));
    EXPECT_TRUE(QFileInfo::exists(display.runtime + QStringLiteral("/Zorvane Vox5127webengine")));

    // An ordinary start of the same user (own configuration) is blocked by the display instance
    UserDirs ordinary;
    ordinary.runtime = display.runtime;
    Host second(ordinary);
    second.start({});
    EXPECT_EQ(second.finish(), 3);

    // Another user's start is not: the names are per user
    UserDirs otherUser;
    Host other(otherUser);
    other.start({});
    EXPECT_FALSE(other.waitLine(QStringLiteral("ready")).isEmpty());
    first->send("quit");
    // The display variant opens its own project at start and still ends normally
    EXPECT_EQ(first->finish(), 0);
}

TEST(StartupProcess, StaleSocketAndClosedWindowDoNotBlockANewStart)
{
    UserDirs dirs;
    // A socket file left by a crashed instance: bound, nobody listening
    const QByteArray stale = (dirs.runtime + QStringLiteral("/Zorvane Vox5127webengine")).toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ::strncpy(address.sun_path, stale.constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(stale)));

    auto first = startFirst(dirs);
    EXPECT_TRUE(first->lines().contains(QStringLiteral("started first=1")));

    // Once its main window has closed, the instance no longer answers
    first->send("closekeep");
    EXPECT_EQ(first->waitLine(QStringLiteral("closed")), QStringLiteral("closed visible=0"));
    Host next(dirs);
    next.start({});
    EXPECT_FALSE(next.waitLine(QStringLiteral("ready")).isEmpty());
    next.send("quit");
    EXPECT_EQ(next.finish(), 0);
    // Closing the window started the exit watchdog: the first instance ends on "exit", or through
    // the watchdog when the second start took longer than the watchdog's wait
    first->send("exit");
    const int status = first->finish();
    EXPECT_TRUE(status == 0 || status == kExitWatchdogCode) << status;
}

// The main window's widgets have native windows on the display connection, which goes with the
// application object: the window is deleted before it, not by the release list after it
TEST(StartupProcess, TheStartedProgramCarriesTheReleaseVersion)
{
    UserDirs dirs;
    auto host = startFirst(dirs);
    host->send("version");
    EXPECT_FALSE(host->waitLine(QStringLiteral("version:4.8.0.19560")).isEmpty()) << qPrintable(host->lines().join('\n'));
    host->send("quit");
    EXPECT_EQ(host->finish(), 0);
}

TEST(StartupProcess, TheMainWindowIsGoneBeforeTheApplicationObject)
{
    UserDirs dirs;
    auto host = startFirst(dirs);
    host->send("quit");
    EXPECT_EQ(host->finish(), 0);
    EXPECT_TRUE(host->lines().contains(QStringLiteral("after app window=gone"))) << qPrintable(host->lines().join('\n'));
    EXPECT_TRUE(host->errorText().contains(QStringLiteral("Delete Singleton : ZorvaneWindow"))) << "the window's deleter ran";
}

TEST(StartupProcess, NotifyDropsNetworkMessagesAndInputWhileAProjectIsBusy)
{
    UserDirs dirs;
    Host host(dirs, {QStringLiteral("ZVHOST_MODE=notify")});
    host.start({});
    EXPECT_EQ(host.finish(), 0);
    const QStringList lines = host.lines();
    const QMap<QString, int> expected{{"2515", 0}, {"2514", 0}, {"2520", 0}, {"2513", 1}, {"2521", 1},
                                      {"busy-press", 0}, {"busy-move", 0}, {"busy-key", 0},
                                      {"busy-timer", 1}, {"busy-paint", 1}, {"closing-keyrelease", 0},
                                      {"idle-key", 1}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_TRUE(lines.contains(QStringLiteral("notify:%1:%2").arg(it.key()).arg(it.value())))
            << qPrintable(it.key()) << "\n" << qPrintable(lines.join('\n'));
}

TEST(StartupProcess, ManagersAreReleasedInReverseOrderOfCreation)
{
    UserDirs dirs;
    Host host(dirs, {QStringLiteral("ZVHOST_MODE=order")});
    host.start({});
    EXPECT_EQ(host.finish(), 0);
    const QStringList created{QStringLiteral("ZSwitchDetector"), QStringLiteral("ZProjectRecorder"),
                              QStringLiteral("ZUpdateManager"), QStringLiteral("ZScheduledManager"),
                              // The shortcut manager makes sure of the project manager first
                              QStringLiteral("ZProjectManager"), QStringLiteral("ZShortCutManager"),
                              QStringLiteral("ZThumbnailGetter"),
                              QStringLiteral("ZProgramManager"), QStringLiteral("OmniManager"),
                              QStringLiteral("ZMonitorManager"), QStringLiteral("ZDeforMergeManager"),
                              QStringLiteral("ZVideoPlayerLoader")};
    QStringList released;
    for (const QString &line : host.errorText().split(QLatin1Char('\n'))) {
        const QString prefix = QStringLiteral("Delete Singleton : ");
        const int at = line.indexOf(prefix);
        if (at >= 0 && created.contains(line.mid(at + prefix.size()).trimmed()))
            released << line.mid(at + prefix.size()).trimmed();
    }
    QStringList reversed = created;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(released, reversed);
    // The hooks: start-up after the translators, exit at the application's end
    const QStringList lines = host.lines();
    EXPECT_EQ(lines.indexOf(QRegExp(QStringLiteral("hook:startup translators=5 .*"))), 0) << qPrintable(lines.join('\n'));
    EXPECT_GT(lines.indexOf(QStringLiteral("hook:exit")), lines.indexOf(QRegExp(QStringLiteral("started.*"))));
}

#ifdef ZV_LRELEASE
TEST(StartupProcess, TranslatorsOfTheLanguageSettingAreLoadedBeforeTheHooks)
{
    UserDirs dirs;
    // The program beside its own language folder
    const QString folder = dirs.root.path() + QStringLiteral("/install");
    QDir().mkpath(folder + QStringLiteral("/Language/en"));
    const QString program = folder + QStringLiteral("/zvapphost");
    ASSERT_TRUE(QFile::copy(zvtest::binaryPath(QStringLiteral("zvapphost")), program));
    QFile ts(folder + QStringLiteral("/zorvanecore.ts"));
    ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
    ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"en\">\n"
             "<context><name>ZorvaneApplication</name><message><source>程序实例正在运行!</source>"
             "<translation>An instance is running!</translation></message></context>\n</TS>\n");
    ts.close();
    QProcess lrelease;
    lrelease.start(QStringLiteral(ZV_LRELEASE), {ts.fileName(), QStringLiteral("-qm"),
                                                 folder + QStringLiteral("/Language/en/zorvanecore.qm")});
    ASSERT_TRUE(lrelease.waitForFinished(kWaitMs));
    ASSERT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().constData();

    struct Case
    {
        QString language;
        QString text;
    };
    for (const Case &c : {Case{QStringLiteral("en"), QStringLiteral("An instance is running!")},
                          Case{QStringLiteral("de"), QStringLiteral("程序实例正在运行!")}}) {
        UserDirs user;
        user.setConfig(QStringLiteral("Language"), c.language);
        Host host(user, {QStringLiteral("ZVHOST_MODE=order")}, program);
        host.start({});
        EXPECT_EQ(host.finish(), 0);
        EXPECT_TRUE(host.lines().contains(QStringLiteral("hook:startup translators=5 text=") + c.text))
            << qPrintable(host.lines().join('\n'));
    }
}
#endif

TEST(StartupProcess, ExitWatchdogEndsABlockedProcessAfterWritingTheLog)
{
    UserDirs dirs;
    Host host(dirs, {QStringLiteral("ZVHOST_MODE=watchdog")});
    host.start({});
    EXPECT_EQ(host.finish(), 124);
    const QString log = dirs.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("程序启动")));
    EXPECT_TRUE(log.contains(QStringLiteral("Process blocked!"))) << qPrintable(log);
}

TEST(StartupProcess, TheObjectFactoryHandsOutTheApplicationWindowAndEngine)
{
    UserDirs dirs;
    Host host(dirs, {QStringLiteral("ZVHOST_MODE=factory")});
    host.start({});
    EXPECT_EQ(host.finish(), 0);
    const QStringList lines = host.lines();
    for (const QString &expected : {QStringLiteral("factory:same=1 state=0"), QStringLiteral("factory:app=1"),
                                    QStringLiteral("factory:window=1"), QStringLiteral("factory:configer=1")})
        EXPECT_TRUE(lines.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(lines.join('\n'));
    // The engine interface is the loader's, whether or not an engine library is present
    bool videoPlayer = false;
    for (const QString &line : lines)
        videoPlayer = videoPlayer || line.startsWith(QStringLiteral("factory:videoPlayer=1 "));
    EXPECT_TRUE(videoPlayer) << qPrintable(lines.join('\n'));
    const bool enginePresent = QFileInfo::exists(zvtest::binaryPath(QStringLiteral("libReelbox.so")));
    EXPECT_TRUE(lines.contains(QStringLiteral("factory:videoPlayer=1 engine=%1").arg(enginePresent ? 1 : 0)));
}

// The file cache's low-disk warning through the application's own start-up, with no hooks set by
// the test: a tip dialog over the application, answered by the host.
TEST(StartupProcess, FileCacheLowDiskWarningIsATip)
{
    UserDirs dirs;
    Host host(dirs);
    host.start({});
    ASSERT_FALSE(host.waitLine(QStringLiteral("ready")).isEmpty());
    struct Row
    {
        qint64 free;
        bool warned;
    } rows[] = {{4194303, true}, {4194304, false}};
    for (const Row &row : rows) {
        const int start = host.lines().size();
        host.send("cache " + QByteArray::number(row.free));
        ASSERT_FALSE(host.waitLine(QStringLiteral("cache:open")).isEmpty());
        const QStringList boxes = host.lines().mid(start).filter(QStringLiteral("box:"));
        ASSERT_EQ(boxes.size(), row.warned ? 1 : 0) << row.free;
        if (row.warned) {
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("box:警告|["))) << qPrintable(boxes[0]);
            EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("]盘空间不足, 请及时清理，以防无法正常使用本软件。")));
        }
    }
}

// The launcher opens the crash handler before the start-up: a start-up that dies (here Qt, given
// no display to connect to) leaves a report in the dump folder.
TEST(StartupProcess, LauncherReportsACrashDuringStartUp)
{
    UserDirs dirs;
    Host host(dirs,
              QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY="),
                          QStringLiteral("WAYLAND_DISPLAY=")}
                  + zvtest::sanitizerSignalsOff(),
              zvtest::binaryPath(QStringLiteral("zorvane")));
    host.start({});
    EXPECT_EQ(host.finish(), -1) << "ended by the crash";
    const QDir dumps(dirs.data + QStringLiteral("/Zorvane Vox/Dump"));
    const QStringList reports = dumps.entryList({QStringLiteral("ZorvaneVox_Zorvane_4.8.0.19560_*.dmp")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1) << qPrintable(host.errorText());
    QFile report(dumps.filePath(reports[0]));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Signal: 6 (SIGABRT)"))) << qPrintable(text.left(2000));
    EXPECT_TRUE(text.contains(QStringLiteral("CreateZorApp"))) << qPrintable(text.left(4000));
}
