#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zexitwatchdog.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "app/approot/zorvaneapplication.h"
#include "base/core/zorvanerbasewindow.h"
#include "base/core/zreleaselist.h"
#include "base/core/zstartuphooks.h"
#include "actions/commands/zsyssetting.h"
#include "zvtestenv.h"

namespace {

bool logHasBlockedLine(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        && QString::fromUtf8(file.readAll()).contains(QStringLiteral("Zorvane Assert: Process blocked!"));
}

} // namespace

// The watchdog's tests act on the whole process: they release its long-lived objects (after which
// every singleton of the process is gone) or leave a watchdog thread holding them. Each runs
// only as the one test of its process, as CTest runs it; in a run of the whole program it skips,
// so that the tests after it still find the singletons.
class ExitWatchdog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!zvtest::runsAloneInProcess())
            GTEST_SKIP() << "acts on the whole process: runs as the only test of its process (as ctest runs it)";
    }
};

// A watchdog that fires while the long-lived objects are being released must not touch the
// log they delete; it still ends the process.
TEST_F(ExitWatchdog, FiringDuringReleaseLeavesTheLogAloneAndStillEnds)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    ASSERT_TRUE(log);
    log->writeFinal(ZLogError, 1, QStringLiteral("before the release"), 1000);
    const QString logPath = log->currentFilePath();
    ASSERT_FALSE(logPath.isEmpty());
    std::promise<void> releasing, resume;
    std::shared_future<void> resumed = resume.get_future().share();
    registerReleaseCallback([&releasing, resumed]() {
        releasing.set_value();
        resumed.wait();
    });
    std::thread releaser(runReleaseCallbacks);
    releasing.get_future().wait();

    std::promise<int> ended;
    startExitWatchdog(0, [&ended](int code) { ended.set_value(code); });
    std::future<int> status = ended.get_future();
    ASSERT_EQ(status.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(status.get(), kExitWatchdogCode);
    resume.set_value();
    releaser.join();
    EXPECT_FALSE(logHasBlockedLine(logPath));
}

// Releasing waits for a watchdog that is writing its report.
TEST_F(ExitWatchdog, ReleaseWaitsForAWatchdogAtWork)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    ASSERT_TRUE(log);
    std::promise<void> terminating, resume;
    std::shared_future<void> resumed = resume.get_future().share();
    startExitWatchdog(0, [&terminating, resumed](int) {
        terminating.set_value();
        resumed.wait();
    });
    terminating.get_future().wait();
    const QString logPath = log->currentFilePath();
    std::atomic<bool> released{false};
    registerReleaseCallback([&released]() { released = true; });
    std::thread releaser(runReleaseCallbacks);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(released) << "the release ran while the watchdog held the objects";
    resume.set_value();
    releaser.join();
    EXPECT_TRUE(released);
    EXPECT_TRUE(logHasBlockedLine(logPath));
}

namespace startuppiecestest {

// Collects the paths of message 1155.
class OpenRecorder : public QObject
{
public:
    OpenRecorder() { ZMsgEngine::instance()->subscribe(this, ZMsg::OpenProject); }
    QStringList paths;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto message = zmsg::read<ZMsg::OpenProject>(event)) {
            EXPECT_EQ(message->data, nullptr);
            paths << QString::fromLocal8Bit(message->text.c_str());
        }
    }
};

std::vector<int> &hookTrace()
{
    static std::vector<int> trace;
    return trace;
}

const bool g_hooksRegistered = registerStartupHook([]() { hookTrace().push_back(1); })
                               && registerStartupHook([]() { hookTrace().push_back(2); })
                               && registerExitHook([]() { hookTrace().push_back(-1); });

} // namespace startuppiecestest

using namespace startuppiecestest;

TEST(OpenProjectFromArguments, PostsOnlyForAnExistingProjectFileInSecondPlace)
{
    QTemporaryDir dir;
    for (const char *name : {"show.vox", "Show2.VOX", "plan.Pel", "show.vox.bak", "show.zip"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    const QString program = QStringLiteral("/opt/zorvane/zorvane");
    struct Case
    {
        QStringList arguments;
        bool posted;
        QString path;
    };
    const QList<Case> cases{
        {{program, dir.filePath("show.vox")}, true, dir.filePath("show.vox")},
        {{program, dir.filePath("Show2.VOX"), "--extra"}, true, dir.filePath("Show2.VOX")},
        {{program, dir.path() + "/./plan.Pel"}, true, dir.filePath("plan.Pel")},
        {{program, dir.filePath("show.vox.bak")}, false, QString()},
        {{program, dir.filePath("show.zip")}, false, QString()},
        {{program, "--fullscreen", dir.filePath("show.vox")}, false, QString()},
        {{program, dir.filePath("missing.vox")}, false, QString()},
        {{program, ""}, false, QString()},
        {{program}, false, QString()},
        {{""}, false, QString()},
    };
    for (const Case &c : cases) {
        OpenRecorder recorder;
        EXPECT_EQ(openProjectFromArguments(c.arguments), c.posted) << qPrintable(c.arguments.join(' '));
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.paths, c.posted ? QStringList{c.path} : QStringList()) << qPrintable(c.arguments.join(' '));
    }
    // An empty list stands for the process's own arguments (the test program has no project)
    OpenRecorder recorder;
    EXPECT_FALSE(openProjectFromArguments(QStringList()));
    EXPECT_EQ(projectSuffixes(), (QStringList{"vox", "pel"}));
}

TEST(OpenProjectFromArguments, TooLongPathsAreRefused)
{
    QTemporaryDir dir;
    QString folder = dir.path();
    while (folder.size() < 1030)
        folder += QStringLiteral("/") + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/long.vox");
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    OpenRecorder recorder;
    EXPECT_FALSE(openProjectFromArguments({QStringLiteral("zorvane"), path}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.paths.isEmpty());
}

TEST(HandOverArguments, ProjectPathsBecomeAbsoluteAndMissingOnesAreLeftOut)
{
    QTemporaryDir dir;
    QFile(dir.filePath("here.vox")).open(QIODevice::WriteOnly);
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QString unresolved;
    EXPECT_EQ(ZorvaneApplication::handOverArguments({"zorvane", "here.vox", "x*y"}, &unresolved),
              (QStringList{"zorvane", QDir(dir.path()).absoluteFilePath("here.vox"), "x*y"}));
    EXPECT_TRUE(unresolved.isEmpty());
    EXPECT_EQ(ZorvaneApplication::handOverArguments({"zorvane", "gone.VOX", "next.vox"}, &unresolved),
              (QStringList{"zorvane", QString(), "next.vox"}));
    EXPECT_EQ(unresolved, QStringLiteral("gone.VOX"));
    EXPECT_EQ(ZorvaneApplication::handOverArguments({"zorvane", "--switch", "gone.vox"}),
              (QStringList{"zorvane", "--switch", "gone.vox"}));
    EXPECT_EQ(ZorvaneApplication::handOverArguments({"zorvane"}), QStringList{"zorvane"});
    QDir::setCurrent(saved);
}

TEST(StartupHooks, RunInRegistrationOrder)
{
    hookTrace().clear();
    const size_t before = startupHooks().size();
    runStartupHooks();
    EXPECT_EQ(hookTrace(), (std::vector<int>{1, 2}));
    runExitHooks();
    EXPECT_EQ(hookTrace(), (std::vector<int>{1, 2, -1}));
    // Lists only grow; an empty function is not taken
    EXPECT_TRUE(registerStartupHook(ZStartupHook()));
    EXPECT_EQ(startupHooks().size(), before);
}

TEST(ZorvanerBaseWindow, IsAPlainMainWindowWithAStateMachine)
{
    auto *window = new ZorvanerBaseWindow;
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowType(), Qt::Window);
    StateMachine *machine = window;
    EXPECT_TRUE(machine->queue.isEmpty());
    EXPECT_FALSE(machine->current);
    QWidget parent;
    ZorvanerBaseWindow child(&parent);
    EXPECT_EQ(child.parentWidget(), &parent);
    delete window;
}

TEST_F(ExitWatchdog, WritesTheLogAndEndsWithTheWatchdogStatus)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    ASSERT_TRUE(log);
    std::mutex mutex;
    std::condition_variable ended;
    int status = 0;
    startExitWatchdog(0, [&](int code) {
        std::lock_guard<std::mutex> lock(mutex);
        status = code;
        ended.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(ended.wait_for(lock, std::chrono::seconds(10), [&]() { return status != 0; }));
    EXPECT_EQ(status, kExitWatchdogCode);
    EXPECT_NE(kExitWatchdogCode, 0);
    // The line was written before the process would have ended
    QFile file(log->currentFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("\t错误\t全局\tZorvane Assert: Process blocked!")));
}

namespace startuppiecestest {

// Collects the key lists of message 1102.
class SettingsRecorder : public QObject
{
public:
    SettingsRecorder() { ZMsgEngine::instance()->subscribe(this, ZMsg::SettingsChanged); }
    QList<QStringList> announced;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event))
            announced << *keys;
    }
};

} // namespace startuppiecestest

TEST(SettingsCommand, WritesTheValuesAndAnnouncesTheWrittenKeys)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("YUV"), 0);
    config->setConfigValue(QStringLiteral("DropFrames"), false);
    SettingsRecorder recorder;
    auto command = QSharedPointer<CmdImpl::GlobalCtrl::SysSetting>::create(
        QVariantMap{{QStringLiteral("YUV"), 1}, {QStringLiteral("DropFrames"), false}});
    EXPECT_EQ(command->type(), 6);
    command->setFlags(0);
    EXPECT_EQ(command->flags(), 0);
    EXPECT_EQ(ZCMD::executeCommand(command), QVariant());
    QCoreApplication::processEvents();
    EXPECT_EQ(config->getConfigInt(QStringLiteral("YUV")), 1);
    ASSERT_EQ(recorder.announced.size(), 1);
    EXPECT_EQ(recorder.announced.first(), (QStringList{QStringLiteral("DropFrames"), QStringLiteral("YUV")}));
    // A settings command has no undo step: the written value stays
    command->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(config->getConfigInt(QStringLiteral("YUV")), 1);
    EXPECT_EQ(ZCMD::executeCommand(QSharedPointer<ZCMD::ZCommandBase>()), QVariant());
    EXPECT_EQ(ZCMD::ZCommandManager::instance(), ZCMD::ZCommandManager::instance());
}

// A close that goes on reporting its steps is not a blocked one: the watchdog waits while the
// reports come (each gives another delay) and ends the process once they stop for a whole delay.
TEST_F(ExitWatchdog, ACloseThatReportsProgressIsNotEndedUntilTheReportsStop)
{
    struct State
    {
        std::mutex mutex;
        std::condition_variable ended;
        int status = 0;
        std::atomic<bool> closing{true};
        std::atomic<bool> endedWhileClosing{false};
    };
    // Shared with the detached watchdog thread, which may outlive this test's frame
    static auto *state = new State;
    const int delayMs = 1000;
    startExitWatchdog(delayMs, [](int code) {
        if (state->closing)
            state->endedWhileClosing = true;
        std::lock_guard<std::mutex> lock(state->mutex);
        state->status = code;
        state->ended.notify_all();
    });
    // Steps of 20 ms for three delays
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * delayMs);
    while (std::chrono::steady_clock::now() < until) {
        reportCloseProgress();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    state->closing = false;
    std::unique_lock<std::mutex> lock(state->mutex);
    ASSERT_TRUE(state->ended.wait_for(lock, std::chrono::seconds(60), [] { return state->status != 0; }));
    EXPECT_EQ(state->status, kExitWatchdogCode);
    EXPECT_FALSE(state->endedWhileClosing) << "the watchdog ended a close that was still reporting its steps";
}
