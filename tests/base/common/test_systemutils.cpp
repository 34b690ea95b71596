#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <signal.h>
#include <unistd.h>

#include "base/common/zhiddendesktop.h"
#include "base/common/zsystemutils.h"
#include "zvtestenv.h"

TEST(SystemUtils, HexTextOfBytes)
{
    struct Row
    {
        const char *source;
        int targetSize;
        bool ok;
        const char *text;
        int count;
    } rows[] = {
        {"\x01\xAB", 1024, true, "01AB", 2},
        {"", 1024, true, "", 0},
        {"Zv", 5, true, "5A76", 2},
        {"Zv", 4, false, "", 0}, // no room for the terminating zero
        {"\xff\x10\x7f", 7, true, "FF107F", 3},
    };
    for (const Row &row : rows) {
        char target[1024];
        std::memset(target, 'x', sizeof target);
        int count = -1;
        EXPECT_EQ(toHexString(row.source, target, row.targetSize, &count), row.ok) << row.text;
        EXPECT_STREQ(target, row.text);
        EXPECT_EQ(count, row.count);
    }
    // A 511-byte source fills a 1024-byte target exactly
    const QByteArray longest(511, '\x5c');
    char target[1024];
    int count = 0;
    EXPECT_TRUE(toHexString(longest.constData(), target, sizeof target, &count));
    EXPECT_EQ(count, 511);
    EXPECT_EQ(std::strlen(target), 1022u);
    EXPECT_FALSE(toHexString(QByteArray(512, 'a').constData(), target, sizeof target, &count));
    EXPECT_FALSE(toHexString(nullptr, target, sizeof target, &count));
    EXPECT_FALSE(toHexString("a", nullptr, 10, &count));

    EXPECT_EQ(toHexString(QByteArray("\x01\xab\x00\x10", 4)), QByteArray("01AB0010"));
}

TEST(SystemUtils, NamedDesktopsAreSharedAndCounted)
{
    ZDesktopHandle first = nullptr, second = nullptr, other = nullptr, none = nullptr;
    openOrCreateDesktop(&first, QStringLiteral("office1"));
    openOrCreateDesktop(&second, QStringLiteral("office1"));
    openOrCreateDesktop(&other, QStringLiteral("office2"));
    openOrCreateDesktop(&none, QString());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "an existing desktop is opened";
    EXPECT_NE(first, other);
    EXPECT_EQ(none, nullptr);
    closeDesktop(first);
    EXPECT_TRUE(ZHiddenDesktop::isOpen(QStringLiteral("office1")));
    closeDesktop(second);
    EXPECT_FALSE(ZHiddenDesktop::isOpen(QStringLiteral("office1")));
    closeDesktop(other);
    closeDesktop(nullptr);
}

TEST(SystemUtils, ReleasingADesktopTwiceIsHarmless)
{
    ZDesktopHandle desktop = nullptr;
    openOrCreateDesktop(&desktop, QStringLiteral("office9"));
    ASSERT_NE(desktop, nullptr);
    closeDesktop(desktop);
    closeDesktop(desktop);
    EXPECT_FALSE(ZHiddenDesktop::isOpen(QStringLiteral("office9")));
    EXPECT_EQ(desktop->name(), QStringLiteral("office9")) << "the handle still names its desktop";

    // Opened again, it counts from one
    ZDesktopHandle again = nullptr;
    openOrCreateDesktop(&again, QStringLiteral("office9"));
    EXPECT_TRUE(ZHiddenDesktop::isOpen(QStringLiteral("office9")));
    closeDesktop(again);
    EXPECT_FALSE(ZHiddenDesktop::isOpen(QStringLiteral("office9")));
}

TEST(SystemUtils, ProgramsOnAHiddenDesktopGetNoDisplay)
{
    QTemporaryDir dir(zvtest::privateRoot() + QStringLiteral("/desktop-XXXXXX"));
    const QString out = dir.filePath(QStringLiteral("env.txt"));
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(shell.isEmpty());
    qputenv("DISPLAY", ":99");

    ZDesktopHandle desktop = nullptr;
    openOrCreateDesktop(&desktop, QStringLiteral("office7"));
    ASSERT_TRUE(startProcessOnDesktop(&desktop, shell,
                                      {QStringLiteral("-c"), QStringLiteral("env > \"$1.part\" && mv \"$1.part\" \"$1\""),
                                       QStringLiteral("sh"), out}));
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFile::exists(out); }, 10000));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray env = file.readAll();
    EXPECT_TRUE(env.contains("QT_QPA_PLATFORM=offscreen\n"));
    EXPECT_TRUE(env.contains("ZV_DESKTOP=office7\n"));
    EXPECT_FALSE(env.contains("DISPLAY=:99"));

    EXPECT_FALSE(startProcessOnDesktop(&desktop, dir.filePath(QStringLiteral("missing-program")), {}));
    EXPECT_FALSE(startProcessOnDesktop(&desktop, QStringLiteral("sh"), {}));
    ZDesktopHandle closed = nullptr;
    EXPECT_FALSE(startProcessOnDesktop(&closed, shell, {}));
    closeDesktop(desktop);
    qunsetenv("DISPLAY");
}

TEST(SystemUtils, CaptureDevicesAreVideoNodesThatAnswerTheDriverQuery)
{
    QTemporaryDir dev(zvtest::privateRoot() + QStringLiteral("/dev-XXXXXX"));
    QFile fake(dev.filePath(QStringLiteral("video0")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a device");
    fake.close();
    EXPECT_TRUE(captureDevices(dev.path()).isEmpty());
    EXPECT_TRUE(findCaptureFilter(QStringLiteral("video0"), dev.path()).isEmpty());
    EXPECT_EQ(showCaptureDeviceProperties(QStringLiteral("No Such Card"), nullptr, dev.path()), -2);

    // Whatever this machine has, listed devices are capture nodes with names
    for (const ZCaptureDevice &device : captureDevices()) {
        EXPECT_TRUE(device.path.startsWith(QStringLiteral("/dev/video")));
        EXPECT_EQ(findCaptureFilter(device.path), device.path);
    }
    EXPECT_EQ(showCaptureDeviceProperties(QStringLiteral("No Such Card"), nullptr), -2);
}

// A started program leads a session of its own, takes the arguments and environment as given
// (no shell), and leaves no zombie once it has ended
TEST(SystemUtils, AStartedProgramRunsInItsOwnSessionAndIsReapedWhenItEnds)
{
    QTemporaryDir dir(zvtest::privateRoot() + QStringLiteral("/spawn-XXXXXX"));
    const QString out = dir.filePath(QStringLiteral("seen.txt"));
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(shell.isEmpty());
    const QString gate = dir.filePath(QStringLiteral("gate"));
    qint64 pid = 0;
    ASSERT_TRUE(startDetachedProgram(
        shell,
        {QStringLiteral("-c"),
         QStringLiteral("echo \"$ZV_SPAWN_MARK|$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"; "
                        "while [ ! -e \"$3\" ]; do sleep 0.05; done"),
         QStringLiteral("sh"), QStringLiteral("a b;$(x)"), out, gate},
        {QStringLiteral("ZV_SPAWN_MARK=marked"), QStringLiteral("PATH=/usr/bin:/bin")}, &pid));
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFile::exists(out); }, 10000));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("marked|a b;$(x)\n"));
    EXPECT_EQ(getsid(pid_t(pid)), pid_t(pid)) << "a session of its own";

    QFile open(gate);
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    open.close();
    // Reaped: the process is gone, not left a zombie
    EXPECT_TRUE(zvtest::waitUntil([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000));

    EXPECT_FALSE(startDetachedProgram(QStringLiteral("sh"), {}, {}, &pid)) << "a relative path";
    EXPECT_FALSE(startDetachedProgram(dir.filePath(QStringLiteral("missing")), {}, {}, &pid));
}

// A started program begins with no signal blocked or ignored, whatever the starting thread
// blocks or the process ignores: a player that kept a blocked SIGTERM would outlive its test.
TEST(SystemUtils, AStartedProgramBeginsWithACleanSignalMask)
{
    QTemporaryDir dir(zvtest::privateRoot() + QStringLiteral("/spawnmask-XXXXXX"));
    const QString out = dir.filePath(QStringLiteral("status.txt"));
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(shell.isEmpty());
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    struct sigaction ignore = {}, hupBefore = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &hupBefore), 0);
    qint64 pid = 0;
    // grep in the shell's own process reads the masks the program began with (a shell that forks
    // blocks every signal of its own around the fork)
    const bool started = startDetachedProgram(
        shell,
        {QStringLiteral("-c"), QStringLiteral("exec grep -E '^Sig(Blk|Ign):' /proc/self/status > \"$1\""),
         QStringLiteral("sh"), out},
        {QStringLiteral("PATH=/usr/bin:/bin")}, &pid);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGHUP, &hupBefore, nullptr);
    ASSERT_TRUE(started);
    // grep writes both lines at once when it ends
    QByteArray status;
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            QFile file(out);
            status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return status.contains("SigIgn:\t") && status.endsWith('\n');
        },
        10000));
    // The masks in hex, bit n-1 for signal n; signals 32 and 33 belong to the C library's threads
    const auto mask = [&status](const char *name) {
        const int at = status.indexOf(name);
        return at < 0 ? ~0ULL : status.mid(at + int(qstrlen(name)), 16).toULongLong(nullptr, 16);
    };
    const unsigned long long standard = (1ULL << 31) - 1;
    EXPECT_EQ(mask("SigBlk:\t") & standard, 0ULL) << status.constData();
    EXPECT_EQ(mask("SigIgn:\t") & standard, 0ULL) << status.constData();
}
