#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

#include "hostprocess.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zlogindpowercontrol.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zservicehooks.h"
#include "base/core/zsystemshutdown.h"
#include "zvtestenv.h"

class FakePowerControl : public ZPowerControl
{
public:
    bool powerOff(QString *error) override
    {
        ++calls;
        if (!succeed && error)
            *error = QStringLiteral("refused by the test");
        return succeed;
    }
    int calls = 0;
    bool succeed = true;
};

class SystemShutDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<FakePowerControl>();
        power = owned.get();
        shutdown = std::make_unique<ZSystemShutDown>([this] { return now; }, std::move(owned));
        ZServiceHooks::saveProject = [this] {
            events << QStringLiteral("save");
            return saves;
        };
        ZServiceHooks::showTip = [this](ZServiceHooks::TipKind kind, const QString &title, const QString &text) {
            events << QStringLiteral("tip %1|%2|%3").arg(kind).arg(title, text);
            return int(ZServiceHooks::Ok);
        };
        ZServiceHooks::closeProject = [this] { events << QStringLiteral("close"); };
    }
    void TearDown() override { ZServiceHooks::reset(); }
    static int secs(int h, int m, int s) { return h * 3600 + m * 60 + s; }

    QTime now{12, 0, 0};
    FakePowerControl *power = nullptr;
    std::unique_ptr<ZSystemShutDown> shutdown;
    QStringList events;
    bool saves = true;
};

TEST_F(SystemShutDownTest, IntervalIsFineOnlyInTheLastSeventySeconds)
{
    struct Row
    {
        int shutAt;
        QTime current;
        int interval;
    } rows[] = {
        {0, QTime(23, 59, 0), 600},
        {0, QTime(23, 57, 50), 60000},
        {0, QTime(23, 58, 50), 600},
        {0, QTime(23, 58, 49), 60000},
        {secs(10, 0, 0), QTime(10, 0, 10), 60000}, // 10 s past: wraps to 86390 s
        {secs(10, 0, 0), QTime(9, 59, 0), 600},
        {secs(10, 0, 0), QTime(9, 58, 0), 60000},
    };
    for (const Row &row : rows) {
        now = row.current;
        shutdown->setShutDownTime(row.shutAt == 0 ? 1 : 0); // make the next call a change
        shutdown->setShutDownTime(row.shutAt);
        EXPECT_EQ(shutdown->timer()->interval(), row.interval) << qPrintable(row.current.toString()) << " " << row.shutAt;
    }
    EXPECT_EQ(power->calls, 0);
}

TEST_F(SystemShutDownTest, EqualValuesLeaveTheTimerAlone)
{
    now = QTime(23, 59, 0);
    shutdown->setShutDownTime(5);
    shutdown->setEnabled(true);
    ASSERT_TRUE(shutdown->timer()->isActive());
    const int id = shutdown->timer()->timerId();
    ASSERT_EQ(shutdown->timer()->interval(), 600);

    now = QTime(12, 0, 0); // a new plan would be coarse
    shutdown->setShutDownTime(5);
    shutdown->setEnabled(true);
    EXPECT_EQ(shutdown->timer()->interval(), 600);
    EXPECT_EQ(shutdown->timer()->timerId(), id);
}

TEST_F(SystemShutDownTest, SwitchedOffNothingHappens)
{
    now = QTime(8, 0, 0);
    shutdown->setEnabled(true);
    EXPECT_TRUE(shutdown->timer()->isActive());
    shutdown->setEnabled(false);
    EXPECT_FALSE(shutdown->timer()->isActive());
    // The time set to the current second while off
    shutdown->setShutDownTime(secs(8, 0, 0));
    EXPECT_EQ(power->calls, 0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(shutdown->timer()->isActive());
}

TEST_F(SystemShutDownTest, SwitchingOnLateInTheLastMinuteStillHitsTheSecond)
{
    now = QTime(10, 0, 0);
    shutdown->setShutDownTime(secs(10, 5, 0)); // coarse plan made five minutes early
    ASSERT_EQ(shutdown->timer()->interval(), 60000);
    now = QTime(10, 4, 30);
    shutdown->setEnabled(true);
    EXPECT_EQ(shutdown->timer()->interval(), 600);
}

TEST_F(SystemShutDownTest, ShutdownSavesClosesOnceAndRetriesThePowerOff)
{
    shutdown->setShutDownTime(secs(22, 30, 0));
    now = QTime(22, 29, 59);
    shutdown->setEnabled(true);
    shutdown->onTimeout();
    EXPECT_EQ(power->calls, 0);

    power->succeed = false;
    now = QTime(22, 30, 0, 100);
    shutdown->onTimeout();
    now = QTime(22, 30, 0, 700);
    shutdown->onTimeout();
    EXPECT_EQ(power->calls, 2);
    EXPECT_EQ(events, (QStringList{QStringLiteral("save"), QStringLiteral("close")}));

    // The second has passed: nothing until the same time next day
    now = QTime(22, 30, 1);
    shutdown->onTimeout();
    EXPECT_EQ(power->calls, 2);
    EXPECT_EQ(shutdown->timer()->interval(), 60000);

    power->succeed = true;
    now = QTime(22, 30, 0);
    shutdown->onTimeout();
    EXPECT_EQ(power->calls, 3);
    EXPECT_EQ(events.count(QStringLiteral("close")), 2);
    EXPECT_TRUE(shutdown->systemShutDown());
}

TEST_F(SystemShutDownTest, AFailedSaveKeepsThePowerOnAndSaysWhy)
{
    const QString tip = QStringLiteral("tip 1|定时关机|工程保存失败，已取消本次定时关机。");
    shutdown->setShutDownTime(secs(18, 0, 0));
    now = QTime(17, 59, 50);
    shutdown->setEnabled(true);
    saves = false;
    now = QTime(18, 0, 0, 100);
    shutdown->onTimeout();
    now = QTime(18, 0, 0, 700);
    shutdown->onTimeout();
    EXPECT_EQ(power->calls, 0);
    EXPECT_EQ(events, (QStringList{QStringLiteral("save"), tip})) << "one try and one tip in that second, no close";

    // The next day the save works
    now = QTime(18, 0, 1);
    shutdown->onTimeout();
    saves = true;
    now = QTime(18, 0, 0, 200);
    shutdown->onTimeout();
    now = QTime(18, 0, 0, 800);
    shutdown->onTimeout();
    EXPECT_EQ(power->calls, 1) << "asked once, accepted";
    EXPECT_EQ(events, (QStringList{QStringLiteral("save"), tip, QStringLiteral("save"), QStringLiteral("close")}));
}

TEST_F(SystemShutDownTest, SettingsAreReadAndTheRealTimerFires)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("ShutDownTime"), 0);
    ZConfiger::instance()->setConfigValue(QStringLiteral("ShutDownEnable"), true);
    now = QTime(23, 59, 59);
    shutdown->setShutDownTime(1);
    shutdown->loadSettings();
    EXPECT_TRUE(shutdown->isEnabled());
    EXPECT_EQ(shutdown->scheduledTime(), 0);
    ASSERT_TRUE(shutdown->timer()->isActive());
    EXPECT_EQ(shutdown->timer()->interval(), 600);

    QTest::qWait(50);
    EXPECT_EQ(power->calls, 0);
    now = QTime(0, 0, 0, 300);
    ASSERT_TRUE(zvtest::waitUntil([&] { return power->calls == 1; }, 3000));
    ZConfiger::instance()->setConfigValue(QStringLiteral("ShutDownEnable"), false);
}

TEST(SystemShutDownSingleton, StartsOffWithACoarseTimer)
{
    ZSystemShutDown *shutdown = ZSystemShutDown::instance();
    ASSERT_NE(shutdown, nullptr);
    EXPECT_EQ(shutdown, ZSystemShutDown::instance());
    EXPECT_FALSE(shutdown->isEnabled());
    EXPECT_FALSE(shutdown->timer()->isActive());
    EXPECT_EQ(shutdown->timer()->interval(), 60000);
}

// A stand-in for logind on a private bus, answering on a thread of its own.
class FakeLogind : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    std::atomic<int> calls{0};
    std::atomic<bool> lastInteractive{true};
    std::atomic<bool> refuse{false};

public slots:
    void PowerOff(bool interactive)
    {
        ++calls;
        lastInteractive = interactive;
        if (refuse)
            sendErrorReply(QStringLiteral("org.freedesktop.login1.BlockedByInhibitor"), QStringLiteral("inhibited"));
    }
};

// A private D-Bus daemon on which the stand-in logind answers.
class PrivateLogindBus
{
public:
    PrivateLogindBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted(5000))
            return;
        QElapsedTimer clock;
        clock.start();
        while (!bus.canReadLine() && clock.elapsed() < 5000)
            bus.waitForReadyRead(100);
        address = QString::fromUtf8(bus.readLine()).trimmed();
        if (address.isEmpty())
            return;
        serviceThread.start();
        logind = new FakeLogind;
        logind->moveToThread(&serviceThread);
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-logind"));
        registered = service.isConnected()
                     && service.registerObject(QLatin1String(ZLogindPowerControl::kPath), logind, QDBusConnection::ExportAllSlots)
                     && service.registerService(QLatin1String(ZLogindPowerControl::kService));
    }
    ~PrivateLogindBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
        serviceThread.quit();
        serviceThread.wait();
        delete logind;
        bus.terminate();
        bus.waitForFinished(5000);
    }
    bool ready() const { return registered; }

    QProcess bus;
    QString address;
    QThread serviceThread;
    FakeLogind *logind = nullptr;
    bool registered = false;
};

TEST(LogindPowerControl, AsksLogindOverDBusWithoutInteraction)
{
    PrivateLogindBus private_;
    ASSERT_TRUE(private_.ready()) << "dbus-daemon is needed (scripts/packages.txt)";
    FakeLogind *logind = private_.logind;
    {
        ZLogindPowerControl control(private_.address);
        QString error;
        EXPECT_TRUE(control.powerOff(&error)) << qPrintable(error);
        EXPECT_EQ(logind->calls, 1);
        EXPECT_FALSE(logind->lastInteractive);

        logind->refuse = true;
        EXPECT_FALSE(control.powerOff(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("BlockedByInhibitor"))) << qPrintable(error);
        EXPECT_EQ(logind->calls, 2);
    }
    {
        // Nobody answers on a bus without the service
        QDBusConnection::connectToBus(private_.address, QStringLiteral("fake-logind"))
            .unregisterService(QLatin1String(ZLogindPowerControl::kService));
        ZLogindPowerControl control(private_.address);
        QString error;
        EXPECT_FALSE(control.powerOff(&error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// The scheduled shutdown through the application's own start-up, with no hooks set by the test:
// the main window's first show reads the settings, the project is saved and closed through the
// project manager, and the power-off reaches logind (here on a private bus). With nothing open
// there is nothing to lose; a save that fails (a project being opened, or an open project, which
// cannot be written yet) keeps the computer on and tells the user.
TEST(ScheduledShutdownStartup, MainWindowArmsItAndAFailedSaveKeepsThePowerOn)
{
    PrivateLogindBus private_;
    ASSERT_TRUE(private_.ready()) << "dbus-daemon is needed (scripts/packages.txt)";
    struct Row
    {
        const char *what;
        int projectState;
        bool poweredOff;
        QString stateAfter;
    } rows[] = {
        {"nothing open", ZProjectManager::NoProject, true, QStringLiteral("state:0")},
        {"save fails", ZProjectManager::Opening, false, QStringLiteral("state:1")},
        {"open project not writable", ZProjectManager::Opened, false, QStringLiteral("state:2")},
    };
    for (const Row &row : rows) {
        const int before = private_.logind->calls;
        startuptest::UserDirs dirs;
        startuptest::Host host(dirs, {QStringLiteral("ZVHOST_HIDDEN=1"),
                                      QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + private_.address});
        host.start({});
        ASSERT_FALSE(host.waitLine(QStringLiteral("ready")).isEmpty()) << row.what;
        host.send("project " + QByteArray::number(row.projectState));
        const int at = (QTime::currentTime().msecsSinceStartOfDay() / 1000 + 3) % 86400;
        host.send("set ShutDownTime " + QByteArray::number(at));
        host.send("set ShutDownEnable true");
        host.send("show");
        if (row.poweredOff) {
            ASSERT_TRUE(zvtest::waitUntil([&] { return private_.logind->calls.load() == before + 1; }, 15000));
        } else {
            EXPECT_EQ(host.waitLine(QStringLiteral("box:")), QStringLiteral("box:定时关机|工程保存失败，已取消本次定时关机。"))
                << row.what;
        }
        host.send("state");
        EXPECT_EQ(host.waitLine(QStringLiteral("state:")), row.stateAfter) << row.what;
        EXPECT_EQ(private_.logind->calls, before + (row.poweredOff ? 1 : 0)) << row.what;
        EXPECT_TRUE(host.lines().filter(QStringLiteral("box:")).isEmpty() || !row.poweredOff) << row.what;
    }
}

#include "test_systemshutdown.moc"
