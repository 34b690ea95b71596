// Key holders that misbehave on real sockets on 127.0.0.1: the host lives, keeps answering its
// real master within a second during and after each attack, and frees what the attacker sent.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <memory>
#include <vector>

#include "hostsfixture.h"
#include "drivers/hosts/zconnection.h"
#include "apps/launcher/zgrouphandshake.h"
#include "apps/launcher/zlauncherclient.h"
#include "drivers/hosts/znetfuture.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvtestenv.h"

using namespace hoststest;

namespace {

constexpr int kUpstreamOnly = 10952;

class Hostile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZSDNetwork::requestHandlers().insert(10950, [](ZConnection *, const ZDataPack &pack) {
            return QVariant(pack.indexedValue(0).toInt() + 1);
        });
        ZSDNetwork::requestHandlers().insert(kUpstreamOnly, [](ZConnection *, const ZDataPack &) { return QVariant(7); });
        ZSDNetwork::upstreamOnlyRequests().insert(kUpstreamOnly);
        ZLauncherClient::Options o = clientOptions("group-key", QStringLiteral("HostA"));
        o.pendingMs = 1500;
        slave = std::make_unique<ZLauncherClient>(QStringLiteral("slave"), 8, QMap<QString, ZDataPack>(), o);
        slave->start();
        ASSERT_NE(slave->listeningPort(), 0);
        master = std::make_unique<ZLauncherClient>(QStringLiteral("master"), 2, QMap<QString, ZDataPack>(),
                                                   clientOptions("group-key", QStringLiteral("HostB"), {slave->listeningPort()}));
        master->start();
        master->connectTo(slaveName, 8);
        ASSERT_TRUE(zvtest::waitUntil([&] { return master->isConnected(slaveName, 8) && slave->isConnected(masterName, 2); },
                                      10000));
    }
    void TearDown() override
    {
        ZLauncherClient::setBeaconClock({});
        master.reset();
        slave.reset();
        ZSDNetwork::requestHandlers().remove(10950);
        ZSDNetwork::requestHandlers().remove(kUpstreamOnly);
        ZSDNetwork::upstreamOnlyRequests().remove(kUpstreamOnly);
    }
    // One request of the real master; its answer and how long it took (-1 for none).
    QVariant ask(ZLauncherClient &from, const QString &to, int id, int value, qint64 *tookMs = nullptr)
    {
        ZDataPack pack;
        pack.setValue(ZDataPack::indexedKey(0), value);
        QSharedPointer<ZNetFuture> future(new ZNetFuture(5000));
        QElapsedTimer clock;
        clock.start();
        from.sendRequest(future, to, id, pack, false);
        zvtest::waitUntil([&] { return future->isFinished(); }, 6000);
        if (tookMs)
            *tookMs = future->isFinished() ? clock.elapsed() : -1;
        return future->isFinished() ? future->result() : QVariant();
    }
    static QByteArray hexPack(const std::function<void(ZDataPack &)> &fill)
    {
        ZDataPack pack;
        fill(pack);
        return pack.toByteArray().toHex();
    }

    const QString slaveName = QStringLiteral("127.0.0.1:HostA");
    const QString masterName = QStringLiteral("127.0.0.1:HostB");
    std::unique_ptr<ZLauncherClient> slave;
    std::unique_ptr<ZLauncherClient> master;
};

} // namespace

TEST_F(Hostile, EachAttackOfAKeyHolderLeavesTheHostAliveAndItsMasterServed)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty());
    const QByteArray relation = hexPack([](ZDataPack &p) {
        p.setValue(ZDataPack::indexedKey(0), true);
        p.setValue(ZDataPack::indexedKey(1), 8);
    });
    const QByteArray argument = hexPack([](ZDataPack &p) { p.setValue(ZDataPack::indexedKey(0), 41); });
    struct Attack
    {
        const char *name;
        QStringList expected;
    };
    const Attack attacks[] = {
        {"huge-list", {QStringLiteral("huge-list survived")}},
        {"huge-bytes", {QStringLiteral("huge-bytes survived")}},
        {"no-delimiter", {QStringLiteral("no-delimiter closed")}},
        {"half-open", {QStringLiteral("half-open closed")}},
        {"unrelated", {QStringLiteral("unrelated refused"), QStringLiteral("related answered")}},
    };
    for (const Attack &attack : attacks) {
        SCOPED_TRACE(attack.name);
        MessageProbe<ZMsg::PeerCommand> commands;
        QProcess peer;
        peer.setProcessChannelMode(QProcess::MergedChannels);
        peer.start(python, {QStringLiteral(ZV_PEER_SCRIPT), QStringLiteral("attack"), QLatin1String(attack.name),
                            QString::number(slave->listeningPort()), QStringLiteral("group-key"),
                            QString::fromLatin1(relation + ',' + argument)});
        ASSERT_TRUE(peer.waitForStarted(5000));
        // The real master asks all along; every question is answered within its own limit
        int answered = 0;
        while (peer.state() != QProcess::NotRunning) {
            qint64 took = -1;
            const QVariant result = ask(*master, slaveName, 10950, answered, &took);
            ASSERT_GE(took, 0) << "no answer during the attack";
            EXPECT_EQ(result.toInt(), answered + 1);
            ++answered;
            zvtest::waitUntil([&] { return peer.state() == QProcess::NotRunning; }, 100);
        }
        const QString output = QString::fromUtf8(peer.readAll());
        EXPECT_EQ(peer.exitCode(), 0) << output.toStdString();
        for (const QString &line : attack.expected)
            EXPECT_TRUE(output.contains(line)) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("all sent"))) << "the host took 128 MiB without a delimiter";
        qint64 after = -1;
        EXPECT_EQ(ask(*master, slaveName, 10950, 1, &after).toInt(), 2);
        EXPECT_GE(after, 0) << "no answer after the attack";
        // No command of the attacker ran, and none of its sockets is kept
        EXPECT_EQ(commands.count(2520), 0);
        EXPECT_TRUE(zvtest::waitUntil([&] { return slave->connection(QStringLiteral("127.0.0.1:PyAttack")) == nullptr; }, 10000));
    }
    EXPECT_TRUE(slave->isConnected(masterName, 2));
}

TEST_F(Hostile, OneWayJobsRunOnlyForTheUpstreamHost)
{
    // The master built the relationship: it is the slave's upstream host
    EXPECT_EQ(ask(*master, slaveName, kUpstreamOnly, 0).toInt(), 7);
    const QVariant refused = ask(*slave, masterName, kUpstreamOnly, 0);
    EXPECT_FALSE(refused.isValid()) << refused.toString().toStdString();
    // Other requests run both ways between related hosts
    EXPECT_EQ(ask(*slave, masterName, 10950, 4).toInt(), 5);
}

TEST_F(Hostile, BeaconsThatAreReplayedOrOldAreRefused)
{
    qint64 now = 1700000000000;
    ZLauncherClient::setBeaconClock([&now] { return now; });
    QUdpSocket sender;
    auto recordOf = [](const QString &program) {
        ZNetData data;
        data.name = QStringLiteral("ghost");
        data.address = QHostAddress::LocalHost;
        data.role = 8;
        data.program = program;
        data.version = QStringLiteral("1.0");
        return ZGroupHandshake::recordBytes(data);
    };
    auto send = [&](const QByteArray &datagram) {
        sender.writeDatagram(datagram, QHostAddress::LocalHost, slave->listeningPort());
    };
    // Beacons are read in order: a good one sent after the refused ones shows that they were read
    auto syncWith = [&](const QString &program) {
        send(ZLauncherClient::beaconDatagram("group-key", recordOf(program), now));
        return zvtest::waitUntil([&] { return slave->isPresent(QStringLiteral("127.0.0.1:") + program); }, 5000);
    };
    struct Case
    {
        const char *program;
        qint64 offsetMs;
        const char *form;
    };
    const Case refused[] = {
        {"Old", -ZLauncherClient::MaxBeaconAgeMs - 1000, "timed"},
        {"Ahead", ZLauncherClient::MaxBeaconAgeMs + 1000, "timed"},
        {"Untimed", 0, "untimed"},
    };
    int sync = 0;
    for (const Case &c : refused) {
        SCOPED_TRACE(c.program);
        const QByteArray record = recordOf(QLatin1String(c.program));
        if (QByteArray(c.form) == "untimed")
            send("ZVBEACON1 " + record.toBase64() + ' ' + QByteArray("AAAA"));
        else
            send(ZLauncherClient::beaconDatagram("group-key", record, now + c.offsetMs));
        ASSERT_TRUE(syncWith(QStringLiteral("Sync%1").arg(++sync)));
        EXPECT_FALSE(slave->isPresent(QStringLiteral("127.0.0.1:") + QLatin1String(c.program)));
    }

    // A beacon taken once is not taken again: replayed after the host went, it brings nothing back
    MessageProbe<ZMsg::NodeFound, ZMsg::NodeLost> found;
    const QByteArray once = ZLauncherClient::beaconDatagram("group-key", recordOf(QStringLiteral("Rep")), now);
    send(once);
    ASSERT_TRUE(zvtest::waitUntil([&] { return slave->isPresent(QStringLiteral("127.0.0.1:Rep")); }, 5000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !slave->isPresent(QStringLiteral("127.0.0.1:Rep")); }, 10000));
    now += 1000;
    send(once);
    ASSERT_TRUE(syncWith(QStringLiteral("SyncLast")));
    EXPECT_FALSE(slave->isPresent(QStringLiteral("127.0.0.1:Rep")));
    // A newer beacon of that host is taken again
    send(ZLauncherClient::beaconDatagram("group-key", recordOf(QStringLiteral("Rep")), now));
    EXPECT_TRUE(zvtest::waitUntil([&] { return slave->isPresent(QStringLiteral("127.0.0.1:Rep")); }, 5000));
}

TEST_F(Hostile, DataAPeerPublishesIsBoundedInCountAndBytes)
{
    MessageProbe<ZMsg::NamedDataPublished> probe;
    auto held = [&] {
        ZNetData record;
        return slave->nodeData(masterName, &record) ? record.data : QMap<QString, ZDataPack>();
    };
    // One key more than the bound: the last is refused, the ones held stay
    ZDataPack small;
    small.setValue(QStringLiteral("v"), 1);
    for (int i = 0; i <= ZLauncherClient::MaxPublishedKeys; ++i)
        master->publishData(QStringLiteral("key%1").arg(i), small);
    // An overlong key and a pack over the bound of one key
    master->publishData(QString(ZLauncherClient::MaxPublishedKeyChars + 1, QLatin1Char('k')), small);
    ZDataPack big;
    big.setValue(QStringLiteral("bytes"), QByteArray(ZLauncherClient::MaxPublishedBytes, 'x'));
    master->publishData(QStringLiteral("key0"), big);
    // A key already held may change; a final small change shows the others were read
    ZDataPack changed;
    changed.setValue(QStringLiteral("v"), 2);
    master->publishData(QStringLiteral("key1"), changed);
    ASSERT_TRUE(zvtest::waitUntil([&] { return held().value(QStringLiteral("key1")).value(QStringLiteral("v")).toInt() == 2; }, 10000));
    const QMap<QString, ZDataPack> data = held();
    EXPECT_EQ(data.size(), ZLauncherClient::MaxPublishedKeys);
    EXPECT_FALSE(data.contains(QStringLiteral("key%1").arg(ZLauncherClient::MaxPublishedKeys)));
    EXPECT_EQ(data.value(QStringLiteral("key0")).value(QStringLiteral("v")).toInt(), 1) << "the oversized pack replaced it";
    // Each key taken is told once (the change of key1, sent last, too); nothing refused is told
    EXPECT_TRUE(zvtest::waitUntil([&] { return probe.count(2519) >= ZLauncherClient::MaxPublishedKeys + 1; }, 5000));
    EXPECT_EQ(probe.count(2519), ZLauncherClient::MaxPublishedKeys + 1);
    // The master is still answered
    EXPECT_EQ(ask(*master, slaveName, 10950, 1).toInt(), 2);
}

TEST_F(Hostile, HandshakesAreCappedPerAddressAHostWithTheKeyIsServedWhileOthersHoldEveryPlaceAndEachHasADeadline)
{
    // Sockets that connect and say nothing, each from a loopback address of its own host
    std::vector<std::unique_ptr<QTcpSocket>> held;
    // A socket that connected (the host accepts meanwhile: its event loop is this one); one
    // over a bound may be closed again before this loop looks
    auto open = [&](const QString &from) {
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->bind(QHostAddress(from)))
            return std::unique_ptr<QTcpSocket>();
        QTcpSocket *raw = socket.get();
        QObject::connect(raw, &QTcpSocket::connected, raw, [raw] { raw->setProperty("connected", true); });
        raw->connectToHost(QHostAddress::LocalHost, slave->listeningPort());
        if (!zvtest::waitUntil([raw] { return raw->property("connected").toBool(); }, 5000))
            return std::unique_ptr<QTcpSocket>();
        QCoreApplication::processEvents();
        return socket;
    };
    auto closed = [](QTcpSocket &socket) {
        return zvtest::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    };
    auto allOpen = [&] {
        return std::all_of(held.begin(), held.end(), [](const std::unique_ptr<QTcpSocket> &s) {
            return s->state() == QAbstractSocket::ConnectedState;
        });
    };
    for (int i = 0; i < ZLauncherClient::MaxHandshakesPerAddress; ++i) {
        held.push_back(open(QStringLiteral("127.0.0.10")));
        ASSERT_TRUE(held.back());
    }
    // One more from that address is closed at once, while the others still wait their deadline
    std::unique_ptr<QTcpSocket> over = open(QStringLiteral("127.0.0.10"));
    ASSERT_TRUE(over);
    EXPECT_TRUE(closed(*over));
    EXPECT_TRUE(allOpen()) << "the held handshakes were closed before the one over the bound";
    // Another address still gets in: the real master connects again meanwhile
    master->disconnectFrom(slaveName);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !slave->isConnected(masterName, 2); }, 10000));
    master->connectTo(slaveName, 8);
    EXPECT_TRUE(zvtest::waitUntil([&] { return master->isConnected(slaveName, 8) && slave->isConnected(masterName, 2); }, 15000));

    // Every handshake ends by its deadline; then the places are free again
    for (const auto &socket : held)
        EXPECT_TRUE(closed(*socket));
    held.clear();
    // In all: sixteen addresses of one network, each at its own bound, hold every place; the
    // real master connects meanwhile and is served (its sockets drop the oldest handshakes of
    // the addresses holding the most), and a newcomer from yet another address gets in too
    const int addresses = 16;
    ASSERT_GE(addresses * ZLauncherClient::MaxHandshakesPerAddress, ZLauncherClient::MaxHandshakes);
    for (int a = 0; a < addresses; ++a) {
        for (int i = 0; i < ZLauncherClient::MaxHandshakesPerAddress; ++i) {
            held.push_back(open(QStringLiteral("127.0.0.%1").arg(20 + a)));
            ASSERT_TRUE(held.back());
        }
    }
    const auto stillOpen = [&] {
        return std::count_if(held.begin(), held.end(), [](const std::unique_ptr<QTcpSocket> &s) {
            return s->state() == QAbstractSocket::ConnectedState;
        });
    };
    // Over the bound in all, the first held were dropped in the order they came
    const long dropped = long(held.size()) - ZLauncherClient::MaxHandshakes;
    for (long i = 0; i < dropped; ++i)
        EXPECT_TRUE(closed(*held[size_t(i)])) << "held " << i;
    master->disconnectFrom(slaveName);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !slave->isConnected(masterName, 2); }, 10000));
    master->connectTo(slaveName, 8);
    long openWhenServed = 0;
    EXPECT_TRUE(zvtest::waitUntil([&] {
        openWhenServed = stillOpen();
        return master->isConnected(slaveName, 8) && slave->isConnected(masterName, 2);
    }, 15000)) << "the master was not served while the places were held";
    // Served while the attacker still held its places (each of the master's sockets dropped one)
    EXPECT_GE(openWhenServed, ZLauncherClient::MaxHandshakes - 8);
    const long openBefore = stillOpen();
    std::unique_ptr<QTcpSocket> beyond = open(QStringLiteral("127.0.0.%1").arg(20 + addresses));
    ASSERT_TRUE(beyond);
    // The address holding the most loses its oldest, never the newcomer
    EXPECT_TRUE(zvtest::waitUntil([&] { return stillOpen() < openBefore; }, 5000));
    EXPECT_EQ(beyond->state(), QAbstractSocket::ConnectedState) << "a newcomer was turned away for room";
    for (const auto &socket : held)
        EXPECT_TRUE(closed(*socket));
    EXPECT_TRUE(closed(*beyond));
    // The host served its master all along
    EXPECT_EQ(ask(*master, slaveName, 10950, 1).toInt(), 2);
}

TEST_F(Hostile, BeaconsAreReadWithTheSendersOwnAddressOnIPv6)
{
    // Two hosts on ::1: the master's beacon names it by its IPv6 address, and that name connects
    ZLauncherClient::Options v6 = clientOptions("group-key", QStringLiteral("HostC"));
    v6.address = QHostAddress::LocalHostIPv6;
    v6.port = 0;
    ZLauncherClient slave6(QStringLiteral("slave6"), 8, QMap<QString, ZDataPack>(), v6);
    slave6.start();
    ASSERT_NE(slave6.listeningPort(), 0) << "no IPv6 loopback here";
    ZLauncherClient::Options m6 = clientOptions("group-key", QStringLiteral("HostD"), {slave6.listeningPort()});
    m6.address = QHostAddress::LocalHostIPv6;
    m6.port = 0;
    ZLauncherClient master6(QStringLiteral("master6"), 2, QMap<QString, ZDataPack>(), m6);
    master6.start();
    const QString master6Name = QStringLiteral("::1:HostD");
    ASSERT_TRUE(zvtest::waitUntil([&] { return slave6.isPresent(master6Name); }, 10000));
    ZNetData record;
    ASSERT_TRUE(slave6.nodeData(master6Name, &record));
    EXPECT_EQ(record.address, QHostAddress(QHostAddress::LocalHostIPv6));
    master6.connectTo(QStringLiteral("::1:HostC"), 8);
    EXPECT_TRUE(zvtest::waitUntil([&] { return slave6.isConnected(master6Name, 2); }, 15000));

    // A host on both families reads an IPv4 sender as IPv4, not as its mapped IPv6 form
    ZLauncherClient::Options both = clientOptions("group-key", QStringLiteral("HostE"));
    both.address = QHostAddress(QHostAddress::AnyIPv6);
    both.port = 0;
    ZLauncherClient dual(QStringLiteral("dual"), 8, QMap<QString, ZDataPack>(), both);
    dual.start();
    ASSERT_NE(dual.listeningPort(), 0);
    ZNetData ghost;
    ghost.name = QStringLiteral("ghost");
    ghost.address = QHostAddress::LocalHost;
    ghost.role = 8;
    ghost.program = QStringLiteral("V4");
    ghost.version = QStringLiteral("1.0");
    QUdpSocket sender;
    ASSERT_TRUE(sender.bind(QHostAddress(QHostAddress::LocalHost), 0));
    sender.writeDatagram(ZLauncherClient::beaconDatagram("group-key", ZGroupHandshake::recordBytes(ghost),
                                                         QDateTime::currentMSecsSinceEpoch()),
                         QHostAddress::LocalHost, dual.listeningPort());
    EXPECT_TRUE(zvtest::waitUntil([&] { return dual.isPresent(QStringLiteral("127.0.0.1:V4")); }, 10000));
}

TEST_F(Hostile, BeaconsGoToConfiguredPeersAndWithPeersOnlyNowhereElse)
{
    // A configured peer at 127.0.0.2 and the host's own loopback, both on the beacon port
    const quint16 port = freePort();
    QUdpSocket peer;
    QUdpSocket local;
    ASSERT_TRUE(peer.bind(QHostAddress(QStringLiteral("127.0.0.2")), port));
    ASSERT_TRUE(local.bind(QHostAddress::LocalHost, port));
    auto beacons = [](QUdpSocket &socket, int *count) {
        while (socket.hasPendingDatagrams()) {
            QByteArray datagram(int(socket.pendingDatagramSize()), '\0');
            socket.readDatagram(datagram.data(), datagram.size());
            if (datagram.startsWith("ZVBEACON2 "))
                ++*count;
        }
    };
    for (const bool peersOnly : {false, true}) {
        SCOPED_TRACE(peersOnly ? "peers only" : "peers and subnet");
        ZLauncherClient::Options o = clientOptions("group-key", QStringLiteral("HostF"), {port});
        o.port = 0;
        o.beaconMs = 200;
        o.beaconPeersOnly = peersOnly;
        ZLauncherClient host(QStringLiteral("host"), 2, QMap<QString, ZDataPack>(), o);
        host.start();
        host.connectTo(QStringLiteral("127.0.0.2:Vox"), 8);
        int atPeer = 0;
        int atLocal = 0;
        ASSERT_TRUE(zvtest::waitUntil(
            [&] {
                beacons(peer, &atPeer);
                beacons(local, &atLocal);
                return atPeer >= 3 && (peersOnly || atLocal >= 3);
            },
            10000));
        if (peersOnly)
            EXPECT_EQ(atLocal, 0) << "a beacon went where no configured peer is";
    }
}
