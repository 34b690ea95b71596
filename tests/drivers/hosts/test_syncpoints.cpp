// Synchronisation points: the progress stacks' rules, three hosts over real sockets meeting at a
// point, woken together with the root's value, and points made inside running commands meeting
// through the network manager's client.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <memory>

#include "hostsfixture.h"
#include "base/core/zcommandaction.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zlogmsgmanage.h"
#include "drivers/hosts/zinnerpointer.h"
#include "apps/launcher/zlauncherclient.h"
#include "base/common/znetlog.h"
#include "base/common/znetpointer.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvtestenv.h"

using namespace hoststest;
using Stack = ZInnerPointer::Stack;

namespace {
Stack stack(std::initializer_list<std::pair<const char *, double>> entries)
{
    Stack s;
    for (const auto &e : entries)
        s.append({QString::fromLatin1(e.first), e.second});
    return s;
}
} // namespace

TEST(SyncStacks, CompareAndUpdateFollowTheNesting)
{
    const struct
    {
        Stack a;
        Stack b;
        ZInnerPointer::CompareResult expected;
    } cases[] = {
        {stack({{"f", 3}}), stack({{"f", 3}, {"g", 1}}), ZInnerPointer::Behind},
        {stack({{"f", 3}, {"g", 1}}), stack({{"f", 3}}), ZInnerPointer::Ahead},
        {stack({{"f", 3}, {"g", 1}}), stack({{"f", 3}, {"h", 1}}), ZInnerPointer::Diverged},
        {stack({{"f", 2}, {"g", 5}}), stack({{"f", 3}, {"h", 1}}), ZInnerPointer::Behind},
        {stack({{"f", 1}}), stack({{"x", 1}}), ZInnerPointer::Diverged},
        {stack({}), stack({}), ZInnerPointer::Equal},
        {stack({}), stack({{"f", 0}}), ZInnerPointer::Behind},
        {stack({{"f", 0}}), stack({}), ZInnerPointer::Ahead},
        {stack({{"f", 4}}), stack({{"f", 4}}), ZInnerPointer::Equal},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZInnerPointer::compare(c.a, c.b), c.expected) << c.a.size() << "/" << c.b.size();

    Stack s = stack({{"f", 3}, {"g", 1}, {"h", 2}});
    ZInnerPointer::updateStack(s, QStringLiteral("f"), 7);
    EXPECT_EQ(s, stack({{"f", 7}}));
    ZInnerPointer::updateStack(s, QStringLiteral("g"), 0);
    EXPECT_EQ(s, stack({{"f", 7}, {"g", 0}}));
}

namespace {

// A root of role 2 with two downstream hosts of role 8, all connected.
class ThreeHosts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = std::make_unique<ZLauncherClient>(QStringLiteral("a"), 8, QMap<QString, ZDataPack>(), clientOptions("sync-key", QStringLiteral("HostA")));
        b = std::make_unique<ZLauncherClient>(QStringLiteral("b"), 8, QMap<QString, ZDataPack>(), clientOptions("sync-key", QStringLiteral("HostB")));
        a->start();
        b->start();
        root = std::make_unique<ZLauncherClient>(QStringLiteral("r"), 2, QMap<QString, ZDataPack>(),
                                                 clientOptions("sync-key", QStringLiteral("HostR"), {a->listeningPort(), b->listeningPort()}));
        root->start();
        root->connectTo(nameA, 8);
        root->connectTo(nameB, 8);
        ASSERT_TRUE(zvtest::waitUntil([&] { return root->connectionNames().size() == 2 && !a->upstreamName(8).isEmpty()
                                                   && !b->upstreamName(8).isEmpty(); },
                                      8000));
        root->innerPointer()->beginSync(true, 8);
        a->innerPointer()->beginSync(false, 8);
        b->innerPointer()->beginSync(false, 8);
    }
    // The wake-ups posted so far for the point and schedule.
    QList<QVariant> wakes(const QString &name, double schedule) const
    {
        QList<QVariant> values;
        for (const ZNetWakeMessage &w : probe.all<ZMsg::SyncPointWake>()) {
            if (std::get<0>(w) == name && std::get<1>(w) == schedule)
                values << std::get<2>(w);
        }
        return values;
    }

    const QString nameA = QStringLiteral("127.0.0.1:HostA");
    const QString nameB = QStringLiteral("127.0.0.1:HostB");
    const QString nameR = QStringLiteral("127.0.0.1:HostR");
    MessageProbe<ZMsg::SyncPointWake> probe;
    std::unique_ptr<ZLauncherClient> a, b, root;
};

} // namespace

TEST_F(ThreeHosts, TheRootWakesEveryHostOnceAllReachedThePointWithItsValue)
{
    EXPECT_EQ(a->innerPointer()->parentName(), nameR);
    EXPECT_EQ(root->innerPointer()->childNames(), (QStringList{nameA, nameB}));
    const QString point = QStringLiteral("?redo@Play@@UEAAXXZ");
    root->innerPointer()->updateSelf(point, 0, [] { return QVariant(1000); });
    a->innerPointer()->updateSelf(point, 0, [] { return QVariant(1); });
    // One downstream host still silent: nobody is woken
    zvtest::waitUntil([&] { return !wakes(point, 0).isEmpty(); }, 400);
    EXPECT_TRUE(wakes(point, 0).isEmpty());
    b->innerPointer()->updateSelf(point, 0, [] { return QVariant(2); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(point, 0).size() == 3; }, 5000));
    EXPECT_EQ(wakes(point, 0), (QList<QVariant>{1000, 1000, 1000})) << "all act on the root's value";

    // The root gets to 400 first and waits for both
    root->innerPointer()->updateSelf(point, 400, [] { return QVariant(4000); });
    a->innerPointer()->updateSelf(point, 400, {});
    zvtest::waitUntil([&] { return !wakes(point, 400).isEmpty(); }, 400);
    EXPECT_TRUE(wakes(point, 400).isEmpty());
    b->innerPointer()->updateSelf(point, 400, {});
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(point, 400).size() == 3; }, 5000));
    EXPECT_EQ(wakes(point, 400).first(), QVariant(4000));

    // Leaving an inner point reports the outer one half a step on
    a->innerPointer()->updateSelf(QStringLiteral("inner"), 2, {});
    a->innerPointer()->finish();
    ASSERT_TRUE(zvtest::waitUntil([&] {
        const Stack s = root->innerPointer()->childStack(nameA);
        return !s.isEmpty() && s.last().schedule == 400.5;
    }, 5000));
    EXPECT_EQ(root->innerPointer()->childStack(nameA), stack({{"?redo@Play@@UEAAXXZ", 400.5}}));
}

TEST_F(ThreeHosts, ALostDownstreamHostIsBrokenAtOnceAndAnUpstreamBreakMakesARoot)
{
    const QString point = QStringLiteral("point");
    root->innerPointer()->updateSelf(point, 0, [] { return QVariant(7); });
    a->innerPointer()->updateSelf(point, 0, {});
    ASSERT_TRUE(zvtest::waitUntil([&] { return !root->innerPointer()->childStack(nameA).isEmpty(); }, 5000));
    // B goes away: the root no longer waits for it
    b.reset();
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(point, 0).size() == 2; }, 5000));
    EXPECT_EQ(wakes(point, 0), (QList<QVariant>{7, 7}));
    EXPECT_EQ(root->innerPointer()->childNames(), QStringList{nameA});

    // The root quits: A becomes a root and wakes itself at the point it had reported
    a->innerPointer()->updateSelf(point, 5, [] { return QVariant(55); });
    ASSERT_TRUE(zvtest::waitUntil([&] { return a->innerPointer()->reported().schedule == 5; }, 3000));
    root->innerPointer()->quitSync();
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(point, 5).size() == 1; }, 5000));
    EXPECT_EQ(wakes(point, 5).first(), QVariant(55));
    EXPECT_TRUE(a->innerPointer()->parentName().isEmpty());
}

namespace {

// A root of role 2 with one downstream host of role 8, connected, neither in a point.
class EarlyReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = std::make_unique<ZLauncherClient>(QStringLiteral("a"), 8, QMap<QString, ZDataPack>(), clientOptions("early-key", QStringLiteral("HostA")));
        a->start();
        root = std::make_unique<ZLauncherClient>(QStringLiteral("r"), 2, QMap<QString, ZDataPack>(),
                                                 clientOptions("early-key", QStringLiteral("HostR"), {a->listeningPort()}));
        root->start();
        root->connectTo(nameA, 8);
        ASSERT_TRUE(zvtest::waitUntil([&] { return root->connectionNames() == QStringList{nameA} && !a->upstreamName(8).isEmpty(); }, 8000));
    }
    QList<QVariant> wakes(double schedule) const
    {
        QList<QVariant> values;
        for (const ZNetWakeMessage &w : probe.all<ZMsg::SyncPointWake>()) {
            if (std::get<0>(w) == point && std::get<1>(w) == schedule)
                values << std::get<2>(w);
        }
        return values;
    }

    const QString nameA = QStringLiteral("127.0.0.1:HostA");
    const QString nameR = QStringLiteral("127.0.0.1:HostR");
    const QString point = QStringLiteral("?redo@StagePlayControl@@UEAAXXZ");
    MessageProbe<ZMsg::SyncPointWake> probe;
    std::unique_ptr<ZLauncherClient> a, root;
};

} // namespace

TEST_F(EarlyReports, AReportBeforeTheRootsPointBeganCountsThereUnlessItsHostBrokeOff)
{
    const struct
    {
        const char *row;
        bool breaksOff; // the downstream host's own wait ran out before the root's point began
    } rows[] = {{"kept and counted", false}, {"dropped with the break", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        const int wakesBefore = wakes(0).size();
        // The forwarded command got to the downstream host's first point before the root's
        a->innerPointer()->beginSync(false, 8);
        a->innerPointer()->updateSelf(point, 0, [] { return QVariant(1); });
        ASSERT_TRUE(zvtest::waitUntil([&] { return root->innerPointer()->earlyNames() == QStringList{nameA}; }, 5000))
            << "the root kept the report";
        if (row.breaksOff) {
            a->innerPointer()->finish();
            ASSERT_TRUE(zvtest::waitUntil([&] { return root->innerPointer()->earlyNames().isEmpty(); }, 5000))
                << "the break dropped the kept report";
        }
        root->innerPointer()->beginSync(true, 8);
        EXPECT_EQ(root->innerPointer()->childStack(nameA), row.breaksOff ? Stack() : stack({{"?redo@StagePlayControl@@UEAAXXZ", 0}}));
        EXPECT_TRUE(root->innerPointer()->earlyNames().isEmpty());
        root->innerPointer()->updateSelf(point, 0, [] { return QVariant(1000); });
        if (row.breaksOff) {
            // The stale report is no meeting: the root waits for the host's report of this point
            zvtest::waitUntil([&] { return wakes(0).size() > wakesBefore; }, 400);
            EXPECT_EQ(wakes(0).size(), wakesBefore);
            a->innerPointer()->beginSync(false, 8);
            a->innerPointer()->updateSelf(point, 0, [] { return QVariant(1); });
        }
        ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(0).size() == wakesBefore + 2; }, 5000))
            << "root and downstream host woken at 0";
        EXPECT_EQ(wakes(0).mid(wakesBefore), (QList<QVariant>{1000, 1000})) << "both act on the root's value";
        // Both leave the point: the tree breaks, ready for the next command
        root->innerPointer()->finish();
        a->innerPointer()->finish();
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return a->innerPointer()->parentName().isEmpty() && root->innerPointer()->childNames().isEmpty()
                && !root->innerPointer()->inBreak(nameA) && !a->innerPointer()->inBreak(nameR);
        }, 5000));
    }
}

namespace {

// A command whose redo runs the test's body, forwarded under the given attributes.
class PointCommand : public ZCMD::ZCommandAction
{
public:
    PointCommand(int attributes, std::function<void()> body) : m_attributes(attributes), m_body(std::move(body)) {}
    int type() const override { return 9931; }
    void redo() override { m_body(); }

protected:
    int attributes() const override { return m_attributes; }

private:
    int m_attributes;
    std::function<void()> m_body;
};

// The network manager's own client is a master of role 2 connected to a slave of role 8; points
// made inside commands meet through them.
class NetPoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        slave = std::make_unique<ZLauncherClient>(QStringLiteral("s"), 8, QMap<QString, ZDataPack>(), clientOptions("point-key", QStringLiteral("HostS")));
        slave->start();
        master = std::make_unique<ZLauncherClient>(QStringLiteral("m"), 2, QMap<QString, ZDataPack>(),
                                                   clientOptions("point-key", QStringLiteral("HostM"), {slave->listeningPort()}));
        master->start();
        master->connectTo(slaveName, 8);
        ASSERT_TRUE(zvtest::waitUntil([&] { return master->connectionNames() == QStringList{slaveName} && !slave->upstreamName(2).isEmpty(); }, 8000));
        ZSDNetwork::instance()->setClient(master.get());
        clock.start();
    }
    void TearDown() override
    {
        ZSDNetwork::instance()->setClient(nullptr);
        master.reset();
        slave.reset();
    }
    // The slave follows the forwarded command as its own command layer would: joins the point and
    // reports schedule 0 after ms.
    void slaveJoinsAfter(int ms)
    {
        QTimer::singleShot(ms, master.get(), [this] {
            slave->innerPointer()->beginSync(false, 8);
            slave->innerPointer()->updateSelf(point, 0, [] { return QVariant(-1); });
        });
    }
    QList<QVariant> wakes(double schedule) const
    {
        QList<QVariant> values;
        for (const ZNetWakeMessage &w : probe.all<ZMsg::SyncPointWake>()) {
            if (std::get<0>(w) == point && std::get<1>(w) == schedule)
                values << std::get<2>(w);
        }
        return values;
    }
    void run(int attributes, std::function<void()> body)
    {
        ZCMD::ZCommandManager::instance()->execute(QSharedPointer<PointCommand>::create(attributes, std::move(body)));
    }

    const QString slaveName = QStringLiteral("127.0.0.1:HostS");
    const QString point = QStringLiteral("?redo@Meet@Test@@UEAAXXZ");
    QElapsedTimer clock;
    MessageProbe<ZMsg::SyncPointWake> probe;
    std::unique_ptr<ZLauncherClient> slave, master;
};

} // namespace

// The slave joins after the master's point is made, or before it: the forwarded command got to
// the slave's first point while the master was held between forwarding and its own point.
class NetPointsJoin : public NetPoints, public ::testing::WithParamInterface<bool>
{
};

TEST_P(NetPointsJoin, AWaitInARunningCommandHoldsUntilTheSlaveIsThereAndBothTakeTheMastersValue)
{
    const bool slaveFirst = GetParam();
    qint64 slaveThereAt = 0;
    const auto slaveGoesTo400 = [&] {
        slaveThereAt = clock.elapsed();
        slave->innerPointer()->updateSelf(point, 400, [] { return QVariant(11); });
    };
    QTimer follower;
    if (slaveFirst) {
        // As its own point would, the slave goes on to 400 once it has been woken at 0
        QObject::connect(&follower, &QTimer::timeout, master.get(), [&] {
            if (wakes(0).size() == 2 && slaveThereAt == 0) {
                follower.stop();
                slaveGoesTo400();
            }
        });
        follower.start(5);
    } else {
        slaveJoinsAfter(50);
        QTimer::singleShot(400, master.get(), slaveGoesTo400);
    }
    QVariant agreed;
    qint64 returnedAt = 0;
    run(ZCMD::ToSlave, [&] {
        if (slaveFirst) {
            // The command has been forwarded; the slave's report lands before the master's point
            slave->innerPointer()->beginSync(false, 8);
            slave->innerPointer()->updateSelf(point, 0, [] { return QVariant(-1); });
            ASSERT_TRUE(zvtest::waitUntil([&] { return master->innerPointer()->earlyNames() == QStringList{slaveName}; }, 5000));
        }
        ZNetPointer meeting(point);
        agreed = meeting.wait(8000, 400, [] { return QVariant(77); });
        returnedAt = clock.elapsed();
    });
    EXPECT_EQ(agreed, QVariant(77)) << "the master is the root: its value";
    ASSERT_GT(slaveThereAt, 0);
    EXPECT_GE(returnedAt, slaveThereAt) << "the master waited for the slave";
    EXPECT_EQ(wakes(0).size(), 2) << "both met at the point's start";
    ASSERT_TRUE(zvtest::waitUntil([&] { return wakes(400).size() == 2; }, 5000));
    EXPECT_EQ(wakes(400), (QList<QVariant>{77, 77})) << "the slave was woken with the master's value";
    // The point's end breaks the tree: the slave no longer has an upstream host
    EXPECT_TRUE(zvtest::waitUntil([&] { return slave->innerPointer()->parentName().isEmpty(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(SlaveJoins, NetPointsJoin, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "BeforeTheMastersPoint" : "AfterTheMastersPoint"; });

TEST_F(NetPoints, AfterATimeOutThePointGoesAloneWithTheCallersValueAtOnce)
{
    slaveJoinsAfter(50);
    QVariant first, second;
    qint64 firstMs = 0, secondMs = 0;
    run(ZCMD::ToSlave, [&] {
        ZNetPointer meeting(point);
        QElapsedTimer waited;
        waited.start();
        first = meeting.wait(300, 400, [] { return QVariant(5); });
        firstMs = waited.restart();
        second = meeting.wait(8000, 500, [] { return QVariant(6); });
        secondMs = waited.elapsed();
    });
    EXPECT_EQ(first, QVariant(5));
    EXPECT_GE(firstMs, 300) << "the slave never got to 400";
    EXPECT_EQ(second, QVariant(6));
    EXPECT_LT(secondMs, 4000) << "a timed-out point no longer waits";
    EXPECT_TRUE(wakes(400).isEmpty());
    EXPECT_TRUE(wakes(500).isEmpty());
    EXPECT_TRUE(zvtest::waitUntil([&] { return slave->innerPointer()->parentName().isEmpty(); }, 5000))
        << "the time-out broke with the slave";
    // The network log names the point that ran out and the host it waited for
    const QString line = QStringLiteral("同步点超时：%1 400 等待：%2").arg(point, slaveName);
    EXPECT_TRUE(zvtest::waitUntil([&] {
        ZLogMsgManage *log = ZLogMsgManage::instance();
        return log && log->flush(1000) && !log->entries([&](const ZLogMsgInfoPtr &e) { return e->text == line; }).isEmpty();
    }, 5000)) << qPrintable(line);
}

TEST_F(NetPoints, ACommandNoConnectedHostRunsWakesItsOwnHostAtOnceWithItsValue)
{
    QVariant agreed;
    qint64 waitedMs = 0;
    bool outsideTookPart = true;
    // Forwarded to backup hosts only: the slave is no downstream host of it
    run(ZCMD::ToBackup, [&] {
        ZNetPointer alone(point);
        QElapsedTimer waited;
        waited.start();
        agreed = alone.wait(8000, -1, [] { return QVariant(9); });
        waitedMs = waited.elapsed();
    });
    EXPECT_EQ(agreed, QVariant(9));
    EXPECT_LT(waitedMs, 4000);
    EXPECT_EQ(wakes(1), QList<QVariant>{9}) << "woken at schedule 1 (the constructor used 0), not timed out";
    // Outside a running command a point takes no part
    ZNetPointer outside(QStringLiteral("outside"));
    outsideTookPart = outside.wait(8000, 3, [] { return QVariant(3); }) != QVariant(3);
    EXPECT_FALSE(outsideTookPart);
    EXPECT_TRUE(probe.all<ZMsg::SyncPointWake>().size() == 2) << "no wake for the point outside a command";
}

TEST(NetLog, ALineFromTheNetworkThreadCarriesTheTimeItWasWrittenThere)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    ASSERT_TRUE(log);
    const QString text = QStringLiteral("net log stamp %1").arg(QDateTime::currentMSecsSinceEpoch());
    QDateTime writtenBy;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        zNetLog(text);
        writtenBy = QDateTime::currentDateTime();
    }));
    thread->start();
    ASSERT_TRUE(thread->wait(5000));
    // The main thread is busy for a while before it takes the line over
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 200) {
    }
    QList<ZLogMsgInfoPtr> found;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        found = log->entries([&](const ZLogMsgInfoPtr &e) { return e->text == text; });
        return log->flush(1000) && !found.isEmpty();
    }, 5000));
    EXPECT_LE(found.first()->time, writtenBy) << "stamped on its own thread, not when the main thread wrote it";
}
