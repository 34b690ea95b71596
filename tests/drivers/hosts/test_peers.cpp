// Two launcher clients over real sockets on 127.0.0.1: the group key's challenge, the three
// sockets of a connection, the relationship, commands, requests, data published to peers; a
// Python peer that speaks the wire by hand; a host in a second process.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

#include "hostsfixture.h"
#include "drivers/hosts/zconnection.h"
#include "apps/launcher/zlauncherclient.h"
#include "drivers/hosts/znetfuture.h"
#include "drivers/hosts/zsdnetwork.h"
#include "zvtestenv.h"

using namespace hoststest;

namespace {

class Peers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZSDNetwork::requestHandlers().insert(10950, [](ZConnection *, const ZDataPack &pack) {
            return QVariant(pack.indexedValue(0).toInt() + 1);
        });
        ZSDNetwork::requestHandlers().insert(10951, [](ZConnection *, const ZDataPack &) { return QVariant(false); });
        slave = std::make_unique<ZLauncherClient>(QStringLiteral("slave"), 8, QMap<QString, ZDataPack>(),
                                                  clientOptions("group-key", QStringLiteral("HostA")));
        slave->start();
        ASSERT_NE(slave->listeningPort(), 0);
        master = makeMaster("group-key", QStringLiteral("HostB"));
    }
    void TearDown() override
    {
        master.reset();
        slave.reset();
        ZSDNetwork::requestHandlers().remove(10950);
        ZSDNetwork::requestHandlers().remove(10951);
    }
    std::unique_ptr<ZLauncherClient> makeMaster(const QByteArray &key, const QString &program)
    {
        auto client = std::make_unique<ZLauncherClient>(QStringLiteral("master"), 2, QMap<QString, ZDataPack>(),
                                                        clientOptions(key, program, {slave->listeningPort()}));
        client->start();
        return client;
    }
    bool connectMaster()
    {
        master->connectTo(slaveName, 8);
        return zvtest::waitUntil([&] { return master->isConnected(slaveName, 8) && slave->isConnected(masterName, 2); },
                                 5000);
    }

    const QString slaveName = QStringLiteral("127.0.0.1:HostA");
    const QString masterName = QStringLiteral("127.0.0.1:HostB");
    std::unique_ptr<ZLauncherClient> slave;
    std::unique_ptr<ZLauncherClient> master;
};

} // namespace

TEST_F(Peers, HostsOfOneKeyConnectAgreeTheRelationshipAndCarryCommands)
{
    MessageProbe<ZMsg::NodeFound, ZMsg::ConnectionChanged, ZMsg::PeerCommand> probe;
    ASSERT_TRUE(connectMaster());
    ZConnection *toSlave = master->connection(slaveName);
    ZConnection *toMaster = slave->connection(masterName);
    ASSERT_TRUE(toSlave && toMaster);
    EXPECT_TRUE(toSlave->isValid());
    // A small frame answered at once never waits for the peer's delayed acknowledgement
    for (ZConnection *end : {toSlave, toMaster})
        EXPECT_EQ(end->commandSocket()->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    EXPECT_EQ(toSlave->relationShip(), ZConnection::Initiator);
    EXPECT_EQ(toMaster->relationShip(), ZConnection::Acceptor);
    EXPECT_EQ(master->connectionNames(), QStringList{slaveName}) << "downstream hosts";
    EXPECT_EQ(slave->upstreamName(8), masterName);
    ZNetData seen;
    ASSERT_TRUE(master->nodeData(slaveName, &seen));
    EXPECT_EQ(seen.name, QStringLiteral("slave"));
    EXPECT_EQ(seen.role, 8);
    EXPECT_EQ(seen.program, QStringLiteral("HostA"));
    EXPECT_EQ(master->relatedRoles(), 8);
    EXPECT_GE(probe.count(2516), 2) << "each side found the other";

    // A command for the roles reaches the related host as message 2520, not the excluded one
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), QStringLiteral("play"));
    master->sendToRelated(8, 77, pack, QString());
    master->sendToRelated(8, 78, pack, slaveName);
    master->sendToRelated(4, 79, pack, QString());
    ASSERT_TRUE(zvtest::waitUntil([&] { return probe.count(2520) >= 1; }, 3000));
    zvtest::waitUntil([&] { return probe.count(2520) > 1; }, 200);
    const auto commands = probe.all<ZMsg::PeerCommand>();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(std::get<0>(commands.first()), masterName);
    EXPECT_EQ(std::get<1>(commands.first()), 77);
    EXPECT_EQ(std::get<2>(commands.first()).indexedValue(0).toString(), QStringLiteral("play"));

    // A question asked again while its answer is awaited goes once
    const int pendingBefore = toSlave->commandChannel()->pendingCount();
    toSlave->changeRelationShip(true, 8);
    toSlave->changeRelationShip(true, 8);
    EXPECT_EQ(toSlave->commandChannel()->pendingCount(), pendingBefore + 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return toSlave->commandChannel()->pendingCount() == pendingBefore; }, 3000));
    EXPECT_EQ(toSlave->relationShip(), ZConnection::Initiator);

    // Breaking off: both ends lose the connection
    master->disconnectFrom(slaveName);
    EXPECT_TRUE(zvtest::waitUntil([&] { return !slave->connection(masterName) && !master->connection(slaveName); }, 3000));
    EXPECT_FALSE(master->isConnected(slaveName, 8));
}

TEST_F(Peers, BeaconsOfTheKeyMakeHostsKnownBeforeAnyConnection)
{
    MessageProbe<ZMsg::NodeFound> probe;
    // The master beacons to the slave's port; the slave hears it without connecting
    ASSERT_TRUE(zvtest::waitUntil([&] { return slave->isPresent(masterName); }, 5000));
    EXPECT_FALSE(slave->connection(masterName));
    QStringList found;
    slave->connectedNames(&found, 2);
    EXPECT_EQ(found, QStringList{masterName});
    ZNetData record;
    ASSERT_TRUE(slave->nodeData(masterName, &record));
    EXPECT_EQ(record.name, QStringLiteral("master"));
    EXPECT_GE(probe.count(2516), 1);
    // A host of another key beacons in vain
    auto stranger = makeMaster("another-key", QStringLiteral("HostE"));
    zvtest::waitUntil([&] { return slave->isPresent(QStringLiteral("127.0.0.1:HostE")); }, 1000);
    EXPECT_FALSE(slave->isPresent(QStringLiteral("127.0.0.1:HostE")));
    // Silence: gone after three beacon intervals
    master.reset();
    EXPECT_TRUE(zvtest::waitUntil([&] { return !slave->isPresent(masterName); }, 10000));
}

TEST_F(Peers, RequestsGetTheirAnswersAndCountedFuturesTheirVerdict)
{
    ASSERT_TRUE(connectMaster());
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), 41);
    QSharedPointer<ZNetFuture> one(new ZNetFuture(3000));
    master->sendRequest(one, slaveName, 10950, pack, false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return one->isFinished(); }, 4000));
    EXPECT_EQ(one->result(), QVariant(42));

    QSharedPointer<ZNetFuture> roles(new ZNetFuture(3000));
    master->sendToRoles(roles, 8, 10950, pack);
    ASSERT_TRUE(zvtest::waitUntil([&] { return roles->isFinished(); }, 4000));
    EXPECT_EQ(roles->result(), QVariant(true));

    QSharedPointer<ZNetFuture> refused(new ZNetFuture(600));
    master->sendToNames(refused, {slaveName}, 10951, pack, true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return refused->isFinished(); }, 4000));
    // The peer answers false at its deadline, which is the future's own: whichever comes first
    EXPECT_TRUE(refused->result() == QVariant(false) || refused->result() == ZNetFuture::Timeout);
    EXPECT_FALSE(refused->result().toBool());

    QSharedPointer<ZNetFuture> nobody(new ZNetFuture(3000));
    master->sendRequest(nobody, QStringLiteral("127.0.0.9:Gone"), 10950, pack, false);
    EXPECT_TRUE(nobody->result() == ZNetFuture::Timeout) << "an unknown host answers nothing";

    // Published data reaches the peer's record and message 2519
    MessageProbe<ZMsg::NamedDataPublished> probe;
    ZDataPack monitors;
    monitors.setValue(QStringLiteral("count"), 3);
    master->publishData(QStringLiteral("RemoteMonitors"), monitors);
    ASSERT_TRUE(zvtest::waitUntil([&] { return probe.count(2519) == 1; }, 3000));
    const auto named = probe.all<ZMsg::NamedDataPublished>().first();
    EXPECT_EQ(std::get<0>(named), masterName);
    EXPECT_EQ(std::get<1>(named), QStringLiteral("RemoteMonitors"));
    EXPECT_EQ(std::get<2>(named).value(QStringLiteral("count")).toInt(), 3);
    ZNetData record;
    ASSERT_TRUE(slave->nodeData(masterName, &record));
    EXPECT_TRUE(record.data.contains(QStringLiteral("RemoteMonitors")));
}

TEST_F(Peers, AWrongOrEmptyKeyConnectsNothing)
{
    auto stranger = makeMaster("another-key", QStringLiteral("HostC"));
    stranger->connectTo(slaveName, 8);
    zvtest::waitUntil([&] { return stranger->isPresent(slaveName); }, 1500);
    EXPECT_FALSE(stranger->isPresent(slaveName));
    EXPECT_FALSE(slave->isPresent(QStringLiteral("127.0.0.1:HostC")));

    auto keyless = makeMaster(QByteArray(), QStringLiteral("HostD"));
    EXPECT_EQ(keyless->listeningPort(), 0) << "no key: nothing listens";
    keyless->connectTo(slaveName, 8);
    zvtest::waitUntil([&] { return keyless->isPresent(slaveName); }, 500);
    EXPECT_FALSE(keyless->isPresent(slaveName));

    // A raw socket that sends no hello is closed by the time limit, before any frame
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, slave->listeningPort());
    ASSERT_TRUE(raw.waitForConnected(3000));
    raw.write("ZVGROUP 1 0 AAAA AAAA " + slaveName.toUtf8().toBase64() + "\n");
    EXPECT_TRUE(zvtest::waitUntil([&] { return raw.state() == QAbstractSocket::UnconnectedState; }, 6000));
    EXPECT_TRUE(raw.readAll().isEmpty()) << "a bad nonce gets no answer";
}

TEST_F(Peers, APythonPeerSpeaksTheHandshakeAndTheFrames)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty());
    MessageProbe<ZMsg::PeerCommand> probe;
    QProcess peer;
    peer.setProcessChannelMode(QProcess::MergedChannels);
    ZDataPack argument;
    argument.setValue(ZDataPack::indexedKey(0), 41);
    ZDataPack relation;
    relation.setValue(ZDataPack::indexedKey(0), true);
    relation.setValue(ZDataPack::indexedKey(1), 8);
    peer.start(python, {QStringLiteral(ZV_PEER_SCRIPT), QString::number(slave->listeningPort()), QStringLiteral("group-key"),
                        QString::fromLatin1(argument.toByteArray().toHex()), QString::fromLatin1(relation.toByteArray().toHex())});
    ASSERT_TRUE(peer.waitForStarted(5000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return peer.state() == QProcess::NotRunning; }, 20000));
    const QString output = QString::fromUtf8(peer.readAll());
    EXPECT_EQ(peer.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("reply 10006 bool"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("reply 10950 42"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("wrong key closed"))) << output.toStdString();
    ASSERT_TRUE(zvtest::waitUntil([&] { return probe.count(2520) >= 1; }, 3000));
    const auto command = probe.all<ZMsg::PeerCommand>().first();
    EXPECT_EQ(std::get<0>(command), QStringLiteral("127.0.0.1:PyPeer"));
    EXPECT_EQ(std::get<1>(command), 5);
}

namespace {
// The second process: a slave host that answers until its master lets go.
int slaveHost()
{
    const quint16 port = quint16(qEnvironmentVariableIntValue("ZV_HOSTS_PORT"));
    ZLauncherClient::Options o = clientOptions("group-key", QStringLiteral("Child"));
    o.port = port;
    ZSDNetwork::requestHandlers().insert(10950, [](ZConnection *, const ZDataPack &pack) {
        return QVariant(pack.indexedValue(0).toInt() * 10);
    });
    ZLauncherClient client(QStringLiteral("child"), 8, {}, o);
    client.start();
    if (client.listeningPort() == 0)
        return 2;
    // Listening: the parent may connect now (a connection tried before this waits for its retry)
    QFile(QDir::current().filePath(QStringLiteral("listening"))).open(QIODevice::WriteOnly);
    const QString master = QStringLiteral("127.0.0.1:Parent");
    const bool met = zvtest::waitUntil([&] { return client.connection(master) != nullptr; }, 15000);
    const bool left = met && zvtest::waitUntil([&] { return client.connection(master) == nullptr; }, 15000);
    return left ? 0 : 1;
}
const zvtest::ChildRole slaveRole("hosts-slave", &slaveHost);
} // namespace

TEST(PeerProcesses, AHostInAnotherProcessAnswersAndSeesTheBreak)
{
    const quint16 port = freePort();
    QProcess child;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(startChild(child, QStringLiteral("hosts-slave"), {{QStringLiteral("ZV_HOSTS_PORT"), QString::number(port)}},
                           folder.path()));
    const QString listening = folder.filePath(QStringLiteral("listening"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo::exists(listening) || child.state() == QProcess::NotRunning; }, 15000)
                && QFileInfo::exists(listening));
    ZLauncherClient parent(QStringLiteral("parent"), 2, {}, clientOptions("group-key", QStringLiteral("Parent"), {port}));
    parent.start();
    const QString name = QStringLiteral("127.0.0.1:Child");
    parent.connectTo(name, 8);
    ASSERT_TRUE(zvtest::waitUntil([&] { return parent.isConnected(name, 8); }, 15000));
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), 7);
    QSharedPointer<ZNetFuture> answer(new ZNetFuture(5000));
    parent.sendRequest(answer, name, 10950, pack, false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return answer->isFinished(); }, 6000));
    EXPECT_EQ(answer->result(), QVariant(70)) << "the child's own handler answered";
    parent.disconnectFrom(name);
    ASSERT_TRUE(zvtest::waitUntil([&] { return child.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(child.exitCode(), 0);
}
