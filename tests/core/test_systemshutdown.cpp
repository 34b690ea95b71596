#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

#include "zconfiger.h"
#include "zlogindpowercontrol.h"
#include "zservicehooks.h"
#include "zsystemshutdown.h"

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
            return true;
        };
        ZServiceHooks::closeProject = [this] { events << QStringLiteral("close"); };
    }
    void TearDown() override { ZServiceHooks::reset(); }
    static int secs(int h, int m, int s) { return h * 3600 + m * 60 + s; }

    QTime now{12, 0, 0};
    FakePowerControl *power = nullptr;
    std::unique_ptr<ZSystemShutDown> shutdown;
    QStringList events;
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
    QTRY_COMPARE_WITH_TIMEOUT(power->calls, 1, 3000);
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

TEST(LogindPowerControl, AsksLogindOverDBusWithoutInteraction)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    ASSERT_FALSE(daemon.isEmpty()) << "dbus-daemon is needed (scripts/packages.txt)";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 5000);
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());

    QThread serviceThread;
    serviceThread.start();
    auto *logind = new FakeLogind;
    logind->moveToThread(&serviceThread);
    {
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-logind"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(QLatin1String(ZLogindPowerControl::kPath), logind, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QLatin1String(ZLogindPowerControl::kService)));
    }

    {
        ZLogindPowerControl control(address);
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
        QDBusConnection::connectToBus(address, QStringLiteral("fake-logind")).unregisterService(QLatin1String(ZLogindPowerControl::kService));
        ZLogindPowerControl control(address);
        QString error;
        EXPECT_FALSE(control.powerOff(&error));
        EXPECT_FALSE(error.isEmpty());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    serviceThread.quit();
    serviceThread.wait();
    delete logind;
    bus.terminate();
    bus.waitForFinished(5000);
}

#include "test_systemshutdown.moc"
