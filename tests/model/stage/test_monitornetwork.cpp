// The monitor manager between hosts: this machine's outputs published as "RemoteMonitors", the
// display machines' outputs taken from messages 2516 and 2519, display machines connected and,
// at project close, disconnected; through a minimal network client.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "stageprobe.h"
#include "testcontainer.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "zvscriptedclient.h"
#include "drivers/hosts/zsdnetwork.h"

namespace stagetest {

// The network client: records what the network object hands it.
class PublishingClient : public ZvScriptedClient
{
public:
    void publishData(const QString &name, const ZDataPack &pack) override { publishedList.append({name, pack}); }

    QList<QPair<QString, ZDataPack>> publishedList;
};

class MonitorNetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        network->setClient(&client);
        network->setRole(2);
    }
    void TearDown() override
    {
        manager->clearAll();
        manager->setMonitorSet(nullptr);
        network->setClient(nullptr);
        network->setRole(0);
        network->setConnections(16, {});
    }

    static st_DisplayOutputStru output(int left, int width)
    {
        st_DisplayOutputStru o;
        o.left = left;
        o.right = left + width;
        o.bottom = 1080;
        return o;
    }
    static ZDataPack outputsPack(int count)
    {
        QList<st_MonitorInfoStru> outputs;
        for (int i = 0; i < count; ++i) {
            st_MonitorInfoStru record;
            record.name = QStringLiteral("Monitor%1").arg(i + 1);
            outputs << record;
        }
        return ZMonitorManager::packOutputRecords(outputs);
    }
    // Lets queued messages arrive until the probe has seen n of the id.
    static bool waitFor(const Probe &probe, int id, int n)
    {
        QDeadlineTimer deadline(10000);
        while (probe.count(id) < n && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        return probe.count(id) >= n;
    }

    ZMonitorManager *manager = MonitorManagerGetter();
    ZSDNetwork *network = ZSDNetwork::instance();
    PublishingClient client;
    TestContainer container;
};

TEST_F(MonitorNetworkTest, BindingAContainerPublishesTheDisplayOutputs)
{
    container.outputs = {output(0, 1920), output(1920, 1280)};
    manager->setMonitorSet(&container);
    ASSERT_EQ(client.publishedList.size(), 1);
    EXPECT_EQ(client.publishedList[0].first, "RemoteMonitors");
    const ZDataPack pack = client.publishedList[0].second;
    ASSERT_EQ(pack.childCount(), 2);
    st_MonitorInfoStru second;
    second.unpack(pack.child(1));
    EXPECT_FLOAT_EQ(second.width, 1280);
    EXPECT_EQ(second.originalrect, QRect(1920, 0, 1280, 1080));
    EXPECT_TRUE(second.address.isEmpty());

    // Without a client the network object keeps a copy of what was published
    network->setClient(nullptr);
    container.outputs = {output(0, 800)};
    manager->setMonitorSet(&container);
    const ZDataPack kept = network->publishedData("RemoteMonitors");
    ASSERT_EQ(kept.childCount(), 1);
    st_MonitorInfoStru only;
    only.unpack(kept.child(0));
    EXPECT_FLOAT_EQ(only.width, 800);
    EXPECT_FALSE(network->publishedData("Other").isValid());
}

TEST_F(MonitorNetworkTest, NodeDataOfAHostStoresItsOutputsUnderItsAddress)
{
    Probe probe{2516};
    ZNetData node;
    node.address = QHostAddress(QStringLiteral("10.0.0.9"));
    node.data.insert(QStringLiteral("RemoteMonitors"), outputsPack(3));
    const auto found = [this](const ZNetData &record) {
        client.nodes.insert(QStringLiteral("display-a"), record);
        zmsg::post<ZMsg::NodeFound>(nullptr, ZNetFoundMessage(record, QStringLiteral("display-a")));
    };
    found(node);
    ASSERT_TRUE(waitFor(probe, 2516, 1));
    ASSERT_EQ(manager->remoteMonitorsOf("10.0.0.9").size(), 3);
    EXPECT_EQ(manager->remoteMonitorsOf("10.0.0.9")[2].name, "Monitor3");
    EXPECT_EQ(network->nodeData("display-a").address.toString(), "10.0.0.9");

    // Node data without the entry leave the stored list alone; an empty list removes it
    ZNetData other = node;
    other.data.clear();
    found(other);
    ASSERT_TRUE(waitFor(probe, 2516, 2));
    EXPECT_EQ(manager->remoteMonitorsOf("10.0.0.9").size(), 3);
    node.data.insert(QStringLiteral("RemoteMonitors"), outputsPack(0));
    found(node);
    ASSERT_TRUE(waitFor(probe, 2516, 3));
    EXPECT_TRUE(manager->remoteMonitorsOf("10.0.0.9").isEmpty());
}

TEST_F(MonitorNetworkTest, NamedDataIsStoredUnderTheConnectionsAddress)
{
    Probe probe{2519};
    ZNetData known;
    known.address = QHostAddress(QStringLiteral("10.0.0.21"));
    client.nodes.insert(QStringLiteral("hall"), known);
    const auto named = [](const char *name, const char *key, const ZDataPack &pack) {
        zmsg::post<ZMsg::NamedDataPublished>(
            nullptr, ZNetNamedDataMessage(QString::fromLatin1(name), QString::fromLatin1(key), pack));
    };
    named("hall", "RemoteMonitors", outputsPack(2));
    named("10.0.0.22:6000", "RemoteMonitors", outputsPack(1));
    named("10.0.0.23", "Schedules", outputsPack(4));
    ASSERT_TRUE(waitFor(probe, 2519, 3));
    EXPECT_EQ(manager->remoteMonitorsOf("10.0.0.21").size(), 2);
    EXPECT_EQ(manager->remoteMonitorsOf("10.0.0.22").size(), 1) << "an unknown name reads its address";
    EXPECT_TRUE(manager->remoteMonitorsOf("10.0.0.23").isEmpty()) << "other data are not outputs";
    named("hall", "RemoteMonitors", outputsPack(0));
    ASSERT_TRUE(waitFor(probe, 2519, 4));
    EXPECT_TRUE(manager->remoteMonitorsOf("10.0.0.21").isEmpty());
}

TEST_F(MonitorNetworkTest, ARemoteMonitorConnectsItsDisplayMachineOnlyFromARelatedHost)
{
    const struct
    {
        const char *address;
        int role;
        bool client;
        bool connects;
    } cases[] = {
        {"10.0.0.5", 2, true, true},         {"10.0.0.5", 1, true, false},  {"10.0.0.5", 2, false, false},
        {"127.0.0.1", 2, true, false},       {"", 2, true, false},          {"10.0.0.5:7000", 2, true, true},
    };
    manager->setMonitorSet(&container);
    for (const auto &c : cases) {
        network->setConnections(16, {});
        client.connected.clear();
        network->setClient(c.client ? &client : nullptr);
        network->setRole(c.role);
        st_MonitorInfoStru record;
        record.address = QString::fromLatin1(c.address);
        ASSERT_NE(manager->addMonitor(record), nullptr);
        EXPECT_EQ(network->configuredConnections(16), c.connects ? QStringList{c.address} : QStringList{}) << c.address;
        if (c.connects) {
            ASSERT_EQ(client.connected.size(), 1);
            EXPECT_EQ(client.connected[0].first, QString::fromLatin1(c.address));
            EXPECT_EQ(client.connected[0].second, 16);
        }
        // A second monitor of the same machine adds no connection
        manager->addMonitor(record);
        EXPECT_EQ(network->configuredConnections(16).size(), c.connects ? 1 : 0) << c.address;
    }
}

TEST_F(MonitorNetworkTest, LoadedRemoteMonitorsConnectTheirDisplayMachines)
{
    manager->setMonitorSet(&container);
    ZDataPack monitors;
    monitors.setName("Monitors");
    for (const char *address : {"10.0.0.31", "127.0.0.1", "10.0.0.32"}) {
        st_MonitorInfoStru record;
        record.address = QString::fromLatin1(address);
        ZDataPack child;
        child.setName("monitor");
        record.pack(child);
        monitors.appendChild(child);
    }
    manager->loadMonitors(monitors);
    EXPECT_EQ(manager->monitorCount(), 3);
    EXPECT_EQ(network->configuredConnections(16), (QStringList{"10.0.0.31", "10.0.0.32"}));
}

TEST_F(MonitorNetworkTest, ClosingTheProjectBreaksTheDisplayMachineConnections)
{
    network->setConnections(16, {QStringLiteral("10.0.0.5")});
    client.disconnected.clear();
    zmsg::post<ZMsg::ProjectCloseDone>(nullptr, QString(), false);
    EXPECT_EQ(client.disconnected, QStringList{"10.0.0.5"});
    EXPECT_TRUE(network->configuredConnections(16).isEmpty());

    // Without a network client nothing is touched
    network->setClient(nullptr);
    network->setConnections(16, {QStringLiteral("10.0.0.6")});
    zmsg::post<ZMsg::ProjectCloseDone>(nullptr, QString(), false);
    EXPECT_EQ(network->configuredConnections(16), QStringList{"10.0.0.6"});
}

} // namespace stagetest
