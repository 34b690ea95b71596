// The network manager: its answers without a client, its settings, and its waits through a
// scripted client.

#include <gtest/gtest.h>

#include <QFile>
#include <QUdpSocket>

#include "base/core/zlogmsgmanage.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/hosts/zsdnetwork.h"
#include "apps/launcher/zlauncherclient.h"
#include "zvscriptedclient.h"
#include "zvfreeport.h"
#include "zvtestenv.h"

namespace {

class Manager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        for (const char *key : {"SDNetworkVersion", "ZorvaneConnectionName", "SDNetworkConnectionData", "ExeName"})
            config->setConfigValue(QLatin1String(key), QString());
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
    }
    ZConfiger *config = nullptr;
};

} // namespace

TEST_F(Manager, WithoutAClientEveryAnswerIsTheFixedEmptyOne)
{
    ZSDNetwork network;
    network.startNetwork(); // this program exports no client: no network
    EXPECT_FALSE(network.isValid());
    EXPECT_EQ(network.role(), 2);
    EXPECT_EQ(network.ownData().role, 2);
    EXPECT_TRUE(network.acceptsOutsideCommands());
    EXPECT_TRUE(network.usesLocalClock());
    EXPECT_FALSE(network.syncEnabled(true));
    EXPECT_TRUE(network.connectionNames(0xFF).isEmpty());
    EXPECT_TRUE(network.connectedNames(0xFF).isEmpty());
    EXPECT_EQ(network.connectionCount(0xFF), 0);
    EXPECT_EQ(network.relatedRoles(), 0);
    EXPECT_FALSE(network.isPresent(QStringLiteral("10.0.0.1:Vox")));
    EXPECT_FALSE(network.request(QStringLiteral("a"), 10006, ZDataPack(), false, 100));
    EXPECT_FALSE(network.requestAndWait(QStringLiteral("a"), 10006, ZDataPack(), false, 100).isValid());
    EXPECT_FALSE(network.requestAllAndWait({QStringLiteral("a")}, 10006, ZDataPack(), false, 100));
    EXPECT_FALSE(network.requestRelatedAndWait(8, 10006, ZDataPack(), false, 100));
    EXPECT_FALSE(network.beginSync(true, 8));
    // The last pack per key waits for the client
    ZDataPack first;
    first.setValue(QStringLiteral("n"), 1);
    ZDataPack second;
    second.setValue(QStringLiteral("n"), 2);
    network.publishData(QStringLiteral("RemoteMonitors"), first);
    network.publishData(QStringLiteral("RemoteMonitors"), second);
    EXPECT_EQ(network.publishedData(QStringLiteral("RemoteMonitors")).value(QStringLiteral("n")).toInt(), 2);
    second.setValue(QStringLiteral("n"), 3);
    EXPECT_EQ(network.publishedData(QStringLiteral("RemoteMonitors")).value(QStringLiteral("n")).toInt(), 2)
        << "a deep copy";
}

TEST_F(Manager, OldSettingsMoveToRoleTwoAndDisplayNamesAreNotKept)
{
    QMap<int, QStringList> old;
    old.insert(4, {QStringLiteral("10.0.0.4:Vox")});
    old.insert(16, {QStringLiteral("10.0.0.16")});
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << old;
    config->setConfigValue(QStringLiteral("SDNetworkVersion"), QStringLiteral("1.0"));
    config->setConfigValue(QStringLiteral("ZorvaneConnectionName"), QString::fromLatin1(bytes.toBase64()));
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 1);
    ZSDNetwork network;
    network.startNetwork();
    EXPECT_EQ(network.roleAtStart(), 2) << "the old role doubles";
    EXPECT_EQ(network.configuredConnections(4), QStringList{QStringLiteral("10.0.0.4:Vox")});
    EXPECT_TRUE(network.configuredConnections(16).isEmpty());
    EXPECT_TRUE(network.isRelationEnabled(16));

    // Writing stores layout 2.0: a map per own role
    network.setConnections(8, {QStringLiteral("10.0.0.8:Vox")});
    EXPECT_EQ(config->getConfigString(QStringLiteral("SDNetworkVersion")), QStringLiteral("2.0"));
    const auto stored = ZSDNetwork::decodeConnectionNames(config->getConfigString(QStringLiteral("ZorvaneConnectionName")), false);
    EXPECT_EQ(stored.value(2).value(8), QStringList{QStringLiteral("10.0.0.8:Vox")});
    EXPECT_EQ(stored.value(2).value(4), QStringList{QStringLiteral("10.0.0.4:Vox")});
    EXPECT_TRUE(ZSDNetwork::decodeConnectionNames(QStringLiteral("!!not base64"), false).isEmpty());

    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    ZSDNetwork display;
    display.startNetwork();
    EXPECT_EQ(display.roleAtStart(), 16);
    EXPECT_FALSE(display.isRelationEnabled(16));
}

TEST_F(Manager, AnOldStoreRewrittenKeepsItsRoleInTheNewNumbering)
{
    // A backup stored in the old numbering (2), read and written once, starts again as a backup
    config->setConfigValue(QStringLiteral("SDNetworkVersion"), QStringLiteral("1.0"));
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    {
        ZSDNetwork network;
        network.startNetwork();
        EXPECT_EQ(network.roleAtStart(), 4);
        network.setConnections(8, {QStringLiteral("10.0.0.8:Vox")});
    }
    EXPECT_EQ(config->getConfigString(QStringLiteral("SDNetworkVersion")), QStringLiteral("2.0"));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("ZorvaneDeviceRole")), 4);
    ZSDNetwork again;
    again.startNetwork();
    EXPECT_EQ(again.roleAtStart(), 4) << "still a backup after the store was rewritten";
    again.setConnections(8, {QStringLiteral("10.0.0.9:Vox")});
    EXPECT_EQ(config->getConfigInt(QStringLiteral("ZorvaneDeviceRole")), 4) << "doubled once only";

    // A role chosen on an old store is stored in the new numbering and kept as chosen
    config->setConfigValue(QStringLiteral("SDNetworkVersion"), QStringLiteral("1.0"));
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    {
        ZSDNetwork network;
        network.startNetwork();
        ZvScriptedClient client;
        network.setClient(&client);
        ASSERT_TRUE(network.isValid());
        network.setRole(8);
        network.setClient(nullptr);
    }
    EXPECT_EQ(config->getConfigInt(QStringLiteral("ZorvaneDeviceRole")), 8);
    ZSDNetwork chosen;
    chosen.startNetwork();
    EXPECT_EQ(chosen.roleAtStart(), 8) << "a slave, not a display host";
}

TEST_F(Manager, PeerPortsWrittenByHandWithoutQuotesAreBeaconedToAndANonPortIsLogged)
{
    // Two peers' beacon ports on this machine
    QUdpSocket first;
    QUdpSocket second;
    ASSERT_TRUE(first.bind(QHostAddress(QHostAddress::LocalHost), 0));
    ASSERT_TRUE(second.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const int ownPort = zvtest::freeLoopbackPort();
    ASSERT_GT(ownPort, 0);
    config->setConfigValue(QStringLiteral("GroupKey"), QStringLiteral("hand-written"));
    config->setConfigValue(QStringLiteral("SDNetworkInterface"), QStringLiteral("127.0.0.1"));
    config->setConfigValue(QStringLiteral("SDNetworkPort"), ownPort);
    config->setConfigValue(QStringLiteral("SDNetworkPeerPorts"), QStringLiteral("1"));

    // The operator's line in ZConfig.ini: the ports with no quotes, and a word that is no port
    const QString hand = QStringLiteral("SDNetworkPeerPorts=%1,%2,next\n").arg(first.localPort()).arg(second.localPort());
    QFile file(config->settingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString quoted = QStringLiteral("SDNetworkPeerPorts=1\n");
    ASSERT_TRUE(text.contains(quoted)) << qPrintable(text);
    text.replace(quoted, hand);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    config->loadConfig();
    EXPECT_EQ(config->getConfigString(QStringLiteral("SDNetworkPeerPorts")),
              QStringLiteral("%1,%2,next").arg(first.localPort()).arg(second.localPort()))
        << "read as written";

    {
        // The client the program makes from its settings
        ZLauncherClient client(QStringLiteral("host"), 2, {}, ZLauncherClient::fromSettings());
        client.start();
        ASSERT_EQ(client.listeningPort(), ownPort);
        EXPECT_TRUE(zvtest::waitUntil([&] { return first.hasPendingDatagrams() && second.hasPendingDatagrams(); }, 20000))
            << "the launcher client beacons to both peers' ports";
        EXPECT_TRUE(zvtest::waitUntil(
            [] {
                for (const ZLogMsgInfoPtr &entry : ZLogMsgManage::instance()->entries()) {
                    if (entry->text == QLatin1String("SDNetworkPeerPorts: \"next\" is no port; it is left out"))
                        return true;
                }
                return false;
            },
            20000))
            << "the word that is no port is left out with a line in the network log";
    }
    config->setConfigValue(QStringLiteral("GroupKey"), QString());
    config->setConfigValue(QStringLiteral("SDNetworkPort"), 57300);
    config->setConfigValue(QStringLiteral("SDNetworkPeerPorts"), QStringLiteral("57300"));
}

TEST_F(Manager, NamesAndWaitsGoThroughTheClient)
{
    ZSDNetwork network;
    ZvScriptedClient client;
    client.addHost(QStringLiteral("10.0.0.8:Vox"), 8).name = QStringLiteral("slave");
    network.setClient(&client);
    // A name nobody knows reads its address from the text before ":"
    EXPECT_EQ(network.nodeData(QStringLiteral("10.9.9.9:Vox")).address.toString(), QStringLiteral("10.9.9.9"));
    EXPECT_EQ(network.nodeData(QStringLiteral("10.9.9.8")).address.toString(), QStringLiteral("10.9.9.8"));
    EXPECT_EQ(network.nodeData(QStringLiteral("10.9.9.8")).role, 2);
    EXPECT_EQ(network.nodeData(QStringLiteral("10.0.0.8:Vox")).name, QStringLiteral("slave"));

    // Configured names connect only under enabled relations, exactly those bits
    network.enableRelation(8, false);
    EXPECT_EQ(client.disconnected, QStringList{QStringLiteral("10.0.0.8:Vox")}) << "switching off breaks the related";
    client.disconnected.clear();
    network.setConnections(8, {QStringLiteral("10.0.0.8:Vox")});
    network.setConnections(8 | 4, {QStringLiteral("10.0.0.48:Vox")});
    EXPECT_TRUE(client.connected.isEmpty());
    network.enableRelation(8, true);
    ASSERT_EQ(client.connected.size(), 1);
    EXPECT_EQ(client.connected.first(), qMakePair(QStringLiteral("10.0.0.8:Vox"), 8));
    network.addConnection(8, QStringLiteral("10.0.0.8:Vox"));
    EXPECT_EQ(client.connected.size(), 1) << "a listed name changes nothing";
    network.setConnections(8, {});
    EXPECT_EQ(client.disconnected, QStringList{QStringLiteral("10.0.0.8:Vox")});
    EXPECT_TRUE(network.isHeldByThisHost(QStringLiteral("10.0.0.8:Vox"), 8));
    EXPECT_FALSE(network.isHeldByThisHost(QStringLiteral("10.0.0.8:Vox"), 4));

    // All answers true: true; one false, or a local handler that says no: false
    client.answer = [](const QString &, int, const ZDataPack &) { return QVariant(true); };
    EXPECT_TRUE(network.requestRelatedAndWait(8, 10950, ZDataPack(), false, 300));
    ZSDNetwork::requestHandlers().insert(10950, [](ZConnection *, const ZDataPack &) { return QVariant(false); });
    EXPECT_FALSE(network.requestRelatedAndWait(8, 10950, ZDataPack(), true, 300));
    ZSDNetwork::requestHandlers().remove(10950);
    client.answer = [](const QString &name, int, const ZDataPack &) { return QVariant(name.startsWith("10.0.0.8")); };
    EXPECT_FALSE(network.requestAllAndWait({QStringLiteral("10.0.0.8:Vox"), QStringLiteral("10.0.0.9:Vox")}, 10950,
                                           ZDataPack(), false, 300));
    EXPECT_EQ(network.requestAndWait(QStringLiteral("10.0.0.8:Vox"), 10950, ZDataPack(), false, 300), QVariant(true));
    network.setClient(nullptr);
}
