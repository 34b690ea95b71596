// The server's life: start-up and exit hooks, its name and socket, and its end with transfers
// still running.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <atomic>
#include <thread>

#include "bridgefixture.h"
#include "kinds/bridge/zbrowsertransfer.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "base/core/zstartuphooks.h"
#include "base/common/zthreadhelper.h"

namespace {
using Function = void (*)();
int hookIndex(const std::vector<ZStartupHook> &hooks, Function function)
{
    int index = -1;
    for (size_t i = 0; i < hooks.size(); ++i) {
        const Function *target = hooks[i].target<Function>();
        if (target && *target == function)
            index = int(i);
    }
    return index;
}
} // namespace

TEST_F(BridgeTest, TheServerLivesFromStartUpToExitUnderAFreshBracedName)
{
    EXPECT_GE(hookIndex(startupHooks(), &ZOfficeServer::startUp), 0) << "a start-up hook";
    EXPECT_GE(hookIndex(exitHooks(), &ZOfficeServer::shutDown), 0) << "an exit hook";
    ZOfficeServer *server = ZOfficeServer::instance();
    ASSERT_NE(server, nullptr);
    ZOfficeServer::startUp();
    EXPECT_EQ(ZOfficeServer::instance(), server) << "one server";
    const QString name = server->serverName();
    EXPECT_EQ(name.size(), 38);
    EXPECT_TRUE(name.startsWith(QLatin1Char('{')) && name.endsWith(QLatin1Char('}')));
    const QString path = ZPlayerProtocol::socketPath(name);
    EXPECT_TRUE(QFileInfo(path).exists()) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther), 0) << "this user's alone";

    // A stranger that sends nothing is let go after the identification time.
    QLocalSocket stranger;
    stranger.connectToServer(path);
    ASSERT_TRUE(stranger.waitForConnected(5000));
    EXPECT_TRUE(stranger.state() == QLocalSocket::UnconnectedState || stranger.waitForDisconnected(5000));

    ZOfficeServer::shutDown();
    EXPECT_EQ(ZOfficeServer::instance(), nullptr);
    EXPECT_FALSE(QFileInfo(path).exists());
    ZOfficeServer::shutDown();
    ZOfficeServer::startUp();
    ASSERT_NE(ZOfficeServer::instance(), nullptr);
    EXPECT_NE(ZOfficeServer::instance()->serverName(), name) << "a new name each time";
}

TEST_F(BridgeTest, AtItsEndTheServerTakesItsTransfersDownAndThePlayersEnd)
{
    players->install(QStringLiteral("PageHost"), {QStringLiteral("connect"), QStringLiteral("key"),
                                                  QStringLiteral("send result0 1X1X1"), QStringLiteral("wait-end 600000")});
    players->install(QStringLiteral("DocHost"), {QStringLiteral("connect"), QStringLiteral("key"),
                                                 QStringLiteral("send result0"), QStringLiteral("wait-end 600000")});
    QObject context;
    int done = 0;
    QSharedPointer<ZBrowserDispacher> page = ZOfficeServer::instance()->createBrowserDispacher(BrowserParams());
    QSharedPointer<ZOfficeDispacher> office = ZOfficeServer::instance()->createOfficeDispacher(0, "/d.docx", "/c");
    for (ZPlayerDispacher *dispatcher : {static_cast<ZPlayerDispacher *>(page.data()), static_cast<ZPlayerDispacher *>(office.data())})
        QObject::connect(dispatcher, &ZPlayerDispacher::transDone, &context, [&done](int code) { done += code == 0; });
    ASSERT_TRUE(waitFor([&] { return done == 2; }));
    // The players would wait ten minutes for their end: only the server's end takes them down
    ZOfficeServer::shutDown();
    ASSERT_TRUE(players->waitRuns(QStringLiteral("PageHost"), 1, true, 10000));
    ASSERT_TRUE(players->waitRuns(QStringLiteral("DocHost"), 1, true, 10000));
    EXPECT_EQ(players->runs(QStringLiteral("PageHost")).first().end, QStringLiteral("disconnected"));
    EXPECT_EQ(players->runs(QStringLiteral("DocHost")).first().end, QStringLiteral("disconnected"));
    // Commands after the end go nowhere.
    page->setMute(true);
    office->next();
}

// A worker busy elsewhere holds the exit up no longer than the shut-down time; the local server
// is closed once the worker comes to it.
TEST_F(BridgeTest, ABusyWorkerHoldsTheExitUpOnlyForTheShutDownTime)
{
    ZPlayerProtocol::Timeouts times = ZPlayerProtocol::timeouts();
    times.shutdown = 300;
    ZPlayerProtocol::setTimeouts(times);
    const QString path = ZPlayerProtocol::socketPath(ZOfficeServer::instance()->serverName());
    ASSERT_TRUE(QFileInfo::exists(path));
    auto release = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(ZThreadHelper::instance()->execute([release] {
        while (!release->load())
            QThread::msleep(5);
    }));
    // Frees the worker after a while should the exit wait for it after all.
    std::thread guard([release] {
        for (int i = 0; i < 1000 && !release->load(); ++i)
            QThread::msleep(5);
        release->store(true);
    });
    QElapsedTimer timer;
    timer.start();
    ZOfficeServer::shutDown();
    const qint64 waited = timer.elapsed();
    EXPECT_EQ(ZOfficeServer::instance(), nullptr);
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 2500) << "the exit waited for the busy worker";
    EXPECT_TRUE(QFileInfo::exists(path)) << "the worker has not come to the close yet";
    release->store(true);
    guard.join();
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(path); })) << "closed once the worker is free";
}
