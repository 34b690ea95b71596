#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <thread>
#include <ostream>

#include "base/core/zcrashhandler.h"
#include "base/common/zthreadhelper.h"
#include "base/common/zthreadpool.h"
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : zvtest::sanitizerSignalsOff())
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        child.setProcessEnvironment(env);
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
        // Overflows on threads of the program's own thread start helpers
        CrashCase{"pooloverflow", true, SIGSEGV, 1, {QStringLiteral("crashChildRecurse")}},
        CrashCase{"helperoverflow", true, SIGSEGV, 1, {QStringLiteral("crashChildRecurse")}},
        // std::terminate leaves a report and exit code 1, on any thread, without exit handlers
        CrashCase{"terminate", false, 1, 1, {QStringLiteral("Reason: std::terminate without an exception")}},
        CrashCase{"purevirtual", false, 1, 1,
                  {QStringLiteral("Reason: std::terminate without an exception"), QStringLiteral("PureBase6callIt")}},
        CrashCase{"throw", false, 1, 1,
                  {QStringLiteral("uncaught exception std::runtime_error: nobody catches this")}},
        CrashCase{"throwlocked", false, 1, 1, {QStringLiteral("thrown while main holds a lock")}},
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

TEST(ThreadStartHelpers, EveryHelperThreadHasItsOwnAlternateStack)
{
    std::atomic<int> pooled{-1};
    ZThreadPool pool(2);
    pool.addTask([&] { pooled = threadHasAlternateStack() ? 1 : 0; });
    pool.waitForDone();
    EXPECT_EQ(pooled, 1) << "worker pool";

    std::atomic<int> helper{-1};
    ZThreadHelper::instance()->startAndWait();
    ZThreadHelper::instance()->syncExecute([&] { helper = threadHasAlternateStack() ? 1 : 0; }, 10000);
    EXPECT_EQ(helper, 1) << "worker thread";

    // A thread asks once and keeps its stack; it is freed with the thread
    std::thread plain([] {
        EXPECT_TRUE(prepareThreadForCrashReports());
        stack_t first{};
        ::sigaltstack(nullptr, &first);
        EXPECT_TRUE(prepareThreadForCrashReports());
        stack_t second{};
        ::sigaltstack(nullptr, &second);
        EXPECT_EQ(first.ss_sp, second.ss_sp);
        EXPECT_TRUE(threadHasAlternateStack());
    });
    plain.join();
}
