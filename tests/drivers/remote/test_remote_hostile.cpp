// Strangers on the tablet port, on real WebSocket connections to 127.0.0.1 from other loopback
// addresses (127.0.0.2 and up are other hosts to the server): they never take the real tablet's
// place, guesses are limited and slowed per address, and the window keeps answering meanwhile.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "apps/launcher/playpagewidget.h"
#include "remoteclient.h"
#include "remotesettings.h"
#include "platform/zconfig/zconfiger.h"
#include "apps/launcher/zlauncherstartup.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/project/document/zprojectmanager.h"
#include "zvtestenv.h"
#include "drivers/remote/zwebsocketmanager.h"

using namespace remotetest;

namespace {

QByteArray userList()
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << quint32(1) << QStringLiteral("pad") << ZConfiger::passwordHash(QStringLiteral("secret")) << qint32(3);
    return bytes;
}

QByteArray loginText(const QString &user, const QString &password, int n)
{
    return QStringLiteral("{\"ZorvaneMsg\":\"ZorvaneMsg_Authentication\",\"identificationID\":\"g%1\","
                          "\"params\":{\"username\":\"%2\",\"password\":\"%3\",\"deviceid\":\"evil\"}}")
        .arg(n)
        .arg(user, password)
        .toUtf8();
}

QHostAddress loopback(int n)
{
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(n));
}

// The longest the main thread went without running a 10 ms timer while it runs.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_slowest = std::max(m_slowest, m_clock.restart());
        });
        m_timer.start(10);
    }
    qint64 slowest() const { return m_slowest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_slowest = 0;
};

class RemoteStrangers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        setServerSettings();
        config->setConfigValue(QStringLiteral("CloudControlUserData"), userList());
        config->setConfigValue(QStringLiteral("RemoteControlPort"), int(remotetest::serverPort()));
        startup = std::make_unique<ZLauncherStartup>(ZLauncherStartup::linkedEntries());
        ASSERT_TRUE(startup->start());
        window = qobject_cast<ZorvaneWindow *>(startup->window());
        ASSERT_NE(window, nullptr);
        manager = ZWebSocketManager::instance();
        ASSERT_TRUE(zvtest::waitUntil([this] { return manager->isListening(); }, 5000));
        port = manager->serverPort();
    }
    void TearDown() override
    {
        ZProjectManager *projects = ZProjectManager::instance();
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        startup.reset();
    }
    // A heartbeat's round trip on the tablet, in ms; -1 without an answer.
    qint64 beat(RemoteClient &tablet)
    {
        QElapsedTimer clock;
        clock.start();
        const QJsonObject reply = tablet.request(QStringLiteral("ZorvaneMsg_HeartBeat"),
                                                 QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("beat")}});
        return reply.isEmpty() ? -1 : clock.elapsed();
    }
    void logIn(RemoteClient &tablet)
    {
        ASSERT_TRUE(tablet.open(port));
        const QJsonObject reply = tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("real"));
        ASSERT_EQ(reply.value(QStringLiteral("code")).toInt(), 1) << tablet.texts().join(' ').toStdString();
        ASSERT_EQ(manager->currentClient() != nullptr, true);
    }
    // Strangers from the addresses, each holding that many connections that never log in.
    std::vector<std::unique_ptr<SilentClient>> strangers(int addresses, int each)
    {
        std::vector<std::unique_ptr<SilentClient>> list;
        for (int a = 0; a < addresses; ++a) {
            for (int i = 0; i < each; ++i) {
                list.push_back(std::make_unique<SilentClient>());
                EXPECT_TRUE(list.back()->open(port, loopback(10 + a)));
            }
        }
        return list;
    }
    static int openCount(const std::vector<std::unique_ptr<SilentClient>> &list)
    {
        return int(std::count_if(list.begin(), list.end(), [](const auto &s) { return !s->isClosed(); }));
    }

    QTemporaryDir folder;
    std::unique_ptr<ZLauncherStartup> startup;
    ZorvaneWindow *window = nullptr;
    ZWebSocketManager *manager = nullptr;
    quint16 port = 0;
};

} // namespace

TEST_F(RemoteStrangers, ConnectionsThatNeverLogInWaitPerAddressAndTheTabletStillGetsIn)
{
    struct Flood
    {
        const char *name;
        int addresses;
        int each;
        int kept;
    };
    const Flood floods[] = {
        {"twenty from one address", 1, 20, ZRemoteLogins::kMaxWaitingPerAddress},
        {"twenty from five addresses", 5, 4, 20},
    };
    for (const Flood &flood : floods) {
        SCOPED_TRACE(flood.name);
        auto list = strangers(flood.addresses, flood.each);
        ASSERT_TRUE(zvtest::waitUntil([&] { return openCount(list) == flood.kept; }, 10000)) << openCount(list);
        // More than the sixteen places are held by strangers: the real tablet still gets in
        RemoteClient tablet;
        logIn(tablet);
        EXPECT_GE(beat(tablet), 0) << "the tablet's heartbeat was not answered";
        EXPECT_EQ(openCount(list), flood.kept) << "the tablet's login closed the strangers";
        tablet.socket().close();
        ASSERT_TRUE(zvtest::waitUntil([&] { return manager->currentClient() == nullptr; }, 10000));
        list.clear();
        ASSERT_TRUE(zvtest::waitUntil([&] { return manager->connections().isEmpty(); }, 10000));
    }

    // Connections that do not log in in time are closed; a logged-in tablet stays
    manager->logins().setDeadline(300);
    RemoteClient tablet;
    logIn(tablet);
    auto late = strangers(2, 4);
    EXPECT_TRUE(zvtest::waitUntil([&] { return openCount(late) == 0; }, 15000)) << openCount(late);
    EXPECT_TRUE(zvtest::waitUntil([&] { return manager->connections().size() == 1; }, 10000));
    zvtest::waitUntil([] { return false; }, 600);
    EXPECT_TRUE(tablet.isConnected());
    EXPECT_GE(beat(tablet), 0);
}

TEST_F(RemoteStrangers, FailedLoginsCloseTheConnectionAndTheAddressWaitsLongerEachTime)
{
    const int first = 300;
    const int most = 1200;
    manager->logins().setBackOff(first, most);
    const QString evil = QStringLiteral("127.0.0.20");

    // Five guesses in one burst: three answers, then the connection is closed
    SilentClient guesser;
    ASSERT_TRUE(guesser.open(port, QHostAddress(evil)));
    for (int i = 0; i < 5; ++i)
        guesser.sendText(loginText(QStringLiteral("pad"), QStringLiteral("wrong"), i));
    ASSERT_TRUE(zvtest::waitUntil([&] { return guesser.isClosed(); }, 20000));
    EXPECT_EQ(guesser.countText("ZorvaneMsg_Authentication"), ZRemoteLogins::kMaxFailures);
    EXPECT_EQ(guesser.countText("\\u5bc6\\u7801\\u9519\\u8bef") + guesser.countText("密码错误"), ZRemoteLogins::kMaxFailures);
    // Three failures: the wait doubled twice, never past the most
    const qint64 left = manager->logins().backOffLeft(evil);
    EXPECT_GT(left, 2 * first);
    EXPECT_LE(left, most);

    // The address's next attempt is answered only after its wait
    SilentClient again;
    ASSERT_TRUE(again.open(port, QHostAddress(evil)));
    QElapsedTimer clock;
    clock.start();
    const qint64 owed = manager->logins().backOffLeft(evil);
    again.sendText(loginText(QStringLiteral("nobody"), QStringLiteral("x"), 9));
    ASSERT_TRUE(zvtest::waitUntil([&] { return again.countText("ZorvaneMsg_Authentication") == 1; }, 10000));
    EXPECT_GE(clock.elapsed() + 20, owed);
    // The wait stops at the most
    EXPECT_LE(manager->logins().backOffLeft(evil), most);

    // Another address is not slowed: the real tablet gets in at once
    EXPECT_EQ(manager->logins().backOffLeft(QStringLiteral("127.0.0.1")), 0);
    RemoteClient tablet;
    logIn(tablet);
}

TEST_F(RemoteStrangers, APasswordBurstNeverStopsTheWindowAndTheTabletIsAnswered)
{
    manager->logins().setBackOff(0, 0);
    RemoteClient tablet;
    logIn(tablet);
    LoopWatch watch;
    // Sixteen connections from four addresses, each with 1,000 guesses in one burst
    std::vector<std::unique_ptr<SilentClient>> list;
    for (int a = 0; a < 4; ++a) {
        for (int i = 0; i < ZRemoteLogins::kMaxWaitingPerAddress; ++i) {
            list.push_back(std::make_unique<SilentClient>());
            ASSERT_TRUE(list.back()->open(port, loopback(30 + a)));
        }
    }
    for (auto &stranger : list) {
        for (int n = 0; n < 1000; ++n)
            stranger->sendText(loginText(QStringLiteral("pad"), QStringLiteral("guess%1").arg(n), n));
    }
    while (openCount(list) > 0) {
        ASSERT_GE(beat(tablet), 0) << "the tablet got no heartbeat answer during the burst";
        ASSERT_LT(watch.slowest(), 30000) << "the burst went on for too long";
        zvtest::waitUntil([] { return false; }, 20);
    }
    EXPECT_LT(watch.slowest(), 1000) << "the window waited " << watch.slowest() << " ms";
    for (auto &stranger : list)
        EXPECT_LE(stranger->countText("ZorvaneMsg_Authentication"), ZRemoteLogins::kMaxFailures);
    EXPECT_GE(beat(tablet), 0);
    EXPECT_EQ(manager->currentDeviceId(), QStringLiteral("real"));
}

TEST_F(RemoteStrangers, AnUnknownUserIsAnsweredAsSlowlyAsAKnownOne)
{
    manager->logins().setBackOff(0, 0);
    auto timeOf = [&](const QString &user, int n) {
        SilentClient probe;
        EXPECT_TRUE(probe.open(port, loopback(40 + n)));
        QElapsedTimer clock;
        clock.start();
        probe.sendText(loginText(user, QStringLiteral("wrong"), n));
        EXPECT_TRUE(zvtest::waitUntil([&] { return probe.countText("ZorvaneMsg_Authentication") == 1; }, 10000));
        return clock.elapsed();
    };
    std::vector<qint64> known;
    std::vector<qint64> unknown;
    for (int n = 0; n < 5; ++n) {
        known.push_back(timeOf(QStringLiteral("pad"), 2 * n));
        unknown.push_back(timeOf(QStringLiteral("nobody"), 2 * n + 1));
    }
    std::sort(known.begin(), known.end());
    std::sort(unknown.begin(), unknown.end());
    // Both pay one password hash: the medians are of one size (a name check alone is 40 times faster)
    EXPECT_GE(unknown[2] * 4, known[2]) << "unknown " << unknown[2] << " ms, known " << known[2] << " ms";
}

TEST_F(RemoteStrangers, TabletsComeBackWhenTheNextProjectOpens)
{
    ASSERT_TRUE(folder.isValid());
    ZProjectManager *projects = ZProjectManager::instance();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        projects->newProject(folder.filePath(QStringLiteral("show%1.Vox").arg(round)), QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 15000));
        ASSERT_TRUE(zvtest::waitUntil([&] { return manager->isListening(); }, 10000));
        RemoteClient tablet;
        logIn(tablet);
        EXPECT_GE(beat(tablet), 0);
        projects->closeWithoutAsking();
        ASSERT_TRUE(zvtest::waitUntil([&] { return !manager->isListening(); }, 10000));
    }
}
