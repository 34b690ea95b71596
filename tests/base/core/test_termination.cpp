// SIGTERM to the real program: it ends within the bound through the release steps of a normal
// close (the log's closing line is written), with its project file unchanged.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>

#include "hostprocess.h"

namespace {

QByteArray terminationChecksum(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

// Five seconds from SIGTERM to the end; a sanitized build runs the same close about three times
// slower (its exit watchdog waits three times as long too)
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSigtermMs = 15000;
#else
constexpr int kSigtermMs = 5000;
#endif

TEST(Termination, SigtermEndsTheProgramWithinFiveSecondsThroughTheNormalClose)
{
    startuptest::UserDirs dirs;
    dirs.setConfig(QStringLiteral("Unattended"), QStringLiteral("true"));
    startuptest::Host host(dirs, {}, zvtest::binaryPath(QStringLiteral("zorvane")));
    host.start({});
    // Started: the log has its first line and the main window's start-up step ran
    QElapsedTimer clock;
    clock.start();
    while (!dirs.logText().contains(QStringLiteral("程序启动")) && clock.elapsed() < startuptest::kWaitMs)
        QThread::msleep(50);
    ASSERT_TRUE(dirs.logText().contains(QStringLiteral("程序启动"))) << qPrintable(host.errorText());
    QThread::msleep(1000);

    ASSERT_TRUE(host.signal(SIGTERM));
    ASSERT_TRUE(host.ended(kSigtermMs)) << "still running " << kSigtermMs << " ms after SIGTERM\n" << qPrintable(host.errorText());
    EXPECT_EQ(host.status(), 0) << qPrintable(host.errorText());
    const QString log = dirs.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("收到结束信号，程序退出"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("END ^_^"))) << "the normal close's last line\n" << qPrintable(log);
}

TEST(Termination, ADamagedProjectGivenAtStartIsRefusedUnchangedAndSigtermStillEnds)
{
    startuptest::UserDirs dirs;
    dirs.setConfig(QStringLiteral("Unattended"), QStringLiteral("true"));
    // A project whose root element is followed by bytes: it opened before, and did not save back
    const QString project = dirs.work + QStringLiteral("/damaged.Vox");
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project project_version=\"3.9\" "
                   "guid=\"{5C2E0000-0000-4000-8000-0000000000AB}\" project_type=\"0\"/>\n\x01\x02 trailing");
    }
    const QByteArray before = terminationChecksum(project);
    startuptest::Host host(dirs, {}, zvtest::binaryPath(QStringLiteral("zorvane")));
    host.start({project});
    QElapsedTimer clock;
    clock.start();
    // (a short wait for the end reads the child's output meanwhile)
    while (!host.errorText().contains(project) && clock.elapsed() < startuptest::kWaitMs && !host.ended(50)) {
    }
    EXPECT_TRUE(host.errorText().contains(QStringLiteral("cannot be read"))) << qPrintable(host.errorText());
    // The refusal's message may still be up: nobody has to answer it for the program to end (the
    // time the close takes is the first test's; a loaded machine may take longer here)
    ASSERT_TRUE(host.signal(SIGTERM));
    ASSERT_TRUE(host.ended(startuptest::kWaitMs)) << "still running after SIGTERM\n" << qPrintable(host.errorText());
    EXPECT_EQ(host.status(), 0) << qPrintable(host.errorText());
    EXPECT_EQ(terminationChecksum(project), before) << "the file on disk stays as it was";
    EXPECT_TRUE(dirs.logText().contains(QStringLiteral("工程文件无法读取：") + project)) << qPrintable(dirs.logText());
}
