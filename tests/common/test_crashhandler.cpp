#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <ostream>

#include "zvcrashingchild.h"
#include "zvtestenv.h"

struct CrashRun
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QStringList dumps;
    QString report;
    QDateTime started;
    QDateTime ended;
};

struct CrashCase
{
    const char *mode;
    bool crashes;  // killed by a signal
    int signalOrExitCode;
    int dumps;
    QStringList reportHas;
};

void PrintTo(const CrashCase &c, std::ostream *os)
{
    *os << c.mode;
}

class CrashHandlerTest : public ::testing::TestWithParam<CrashCase>
{
protected:
    CrashRun run(const QString &mode, const QString &folder, const QString &prefix = QStringLiteral("App_1.0"))
    {
        CrashRun result;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setProcessEnvironment(zvtest::crashingChildEnvironment());
        result.started = QDateTime::currentDateTime();
        child.start(zvtest::binaryPath(QStringLiteral("zvcrashchild")), {mode, folder, prefix});
        EXPECT_TRUE(child.waitForStarted(10000));
        EXPECT_TRUE(child.waitForFinished(30000)) << "child did not end in mode " << qPrintable(mode);
        result.ended = QDateTime::currentDateTime();
        result.status = child.exitStatus();
        result.code = child.exitCode();
        const QDir dir(folder);
        result.dumps = dir.entryList({QStringLiteral("*.dmp")}, QDir::Files);
        if (result.dumps.size() == 1) {
            QFile file(dir.filePath(result.dumps.first()));
            if (file.open(QIODevice::ReadOnly))
                result.report = QString::fromUtf8(file.readAll());
        }
        return result;
    }

    QTemporaryDir root{zvtest::privateRoot() + QStringLiteral("/crash-XXXXXX")};
};

TEST_P(CrashHandlerTest, EndsAsExpectedWithTheRightNumberOfDumps)
{
    const CrashCase c = GetParam();
    const QString folder = root.path() + QStringLiteral("/not/yet/there");
    const CrashRun r = run(QString::fromLatin1(c.mode), folder);

    if (c.crashes) {
        EXPECT_EQ(r.status, QProcess::CrashExit);
        EXPECT_EQ(r.code, c.signalOrExitCode) << "signal";
    } else {
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.code, c.signalOrExitCode);
    }
    ASSERT_EQ(r.dumps.size(), c.dumps) << r.dumps.join(QLatin1Char(' ')).toStdString();
    if (c.dumps == 0)
        return;

    // prefix_yyyyMMddhhmmss.dmp with the local time of the crash
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("^App_1\\.0_(\\d{14})\\.dmp$")).match(r.dumps.first());
    ASSERT_TRUE(name.hasMatch()) << qPrintable(r.dumps.first());
    const QDateTime stamp = QDateTime::fromString(name.captured(1), QStringLiteral("yyyyMMddhhmmss"));
    ASSERT_TRUE(stamp.isValid());
    EXPECT_GE(stamp, r.started.addSecs(-1));
    EXPECT_LE(stamp, r.ended.addSecs(1));

    for (const QString &part : c.reportHas)
        EXPECT_TRUE(r.report.contains(part)) << "report lacks " << qPrintable(part) << "\n" << qPrintable(r.report.left(3000));
    EXPECT_TRUE(r.report.contains(QStringLiteral("Memory maps:")));
    EXPECT_TRUE(r.report.contains(QStringLiteral("[stack]")));
    EXPECT_TRUE(r.report.contains(QStringLiteral("Backtrace:")));
    EXPECT_TRUE(r.report.endsWith(QStringLiteral("End of report\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CrashHandlerTest,
    ::testing::Values(
        CrashCase{"main", true, SIGSEGV, 1,
                  {QStringLiteral("Signal: 11 (SIGSEGV)"), QStringLiteral("Fault address: 0x0000000000000000"),
                   QStringLiteral("(main thread)"), QStringLiteral("crashChildWriteNull"), QStringLiteral("SEGV_MAPERR")}},
        CrashCase{"thread", true, SIGSEGV, 1,
                  {QStringLiteral("\"crashworker\""), QStringLiteral("crashChildWriteNull")}},
        CrashCase{"twothreads", true, SIGSEGV, 1, {QStringLiteral("\"racer-")}},
        CrashCase{"abort", true, SIGABRT, 1, {QStringLiteral("Signal: 6 (SIGABRT)")}},
#if defined(__x86_64__)
        CrashCase{"divide", true, SIGFPE, 1, {QStringLiteral("Signal: 8 (SIGFPE)"), QStringLiteral("FPE_INTDIV")}},
#endif
        // Only the alternate stack leaves room for the report
        CrashCase{"overflow", true, SIGSEGV, 1, {QStringLiteral("crashChildRecurse")}},
        CrashCase{"full", true, SIGSEGV, 1,
                  {QStringLiteral("Process status:"), QStringLiteral("Stack of the crashing thread")}},
        CrashCase{"terminate", false, 1, 0, {}},
        CrashCase{"throw", false, 1, 0, {}},
        CrashCase{"closed", true, SIGSEGV, 0, {}},
        CrashCase{"unhandled", true, SIGSEGV, 0, {}},
        CrashCase{"exit", false, 0, 0, {}}),
    [](const ::testing::TestParamInfo<CrashCase> &info) { return std::string(info.param.mode); });

TEST_F(CrashHandlerTest, FolderIsCreatedWhenOpened)
{
    const QString folder = root.path() + QStringLiteral("/made/at/open");
    const CrashRun r = run(QStringLiteral("exit"), folder);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(r.dumps.isEmpty());
}

TEST_F(CrashHandlerTest, UncreatableDumpLeavesTheCrashToTheSystem)
{
    // A file stands where the folder should be
    QFile blocker(root.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = blocker.fileName() + QStringLiteral("/dumps");
    const CrashRun r = run(QStringLiteral("main"), folder);
    EXPECT_EQ(r.status, QProcess::CrashExit);
    EXPECT_EQ(r.code, SIGSEGV);
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("*.dmp")}, QDir::Files).isEmpty());
}

TEST_F(CrashHandlerTest, PathTooLongIsRefusedAndCrashStaysVisible)
{
    const QString folder = root.path() + QStringLiteral("/long");
    const CrashRun r = run(QStringLiteral("main"), folder, QString(5000, QLatin1Char('p')));
    EXPECT_EQ(r.status, QProcess::CrashExit);
    EXPECT_EQ(r.code, SIGSEGV);
    EXPECT_TRUE(r.dumps.isEmpty());
}
