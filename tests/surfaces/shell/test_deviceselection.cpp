#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QApplication>
#include <QMap>
#include <QTimer>
#include <QSet>

#include "platform/zconfig/zconfiger.h"
#include "apps/launcher/zlauncherclient.h"
#include "zvfreeport.h"
#include "zvmessagelog.h"
#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "zvscriptedclient.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

namespace mainwindowtest {

// The network client's answers, set by the test.
class FakeNetworkClient : public ZvScriptedClient
{
public:
    // Names reported exactly under the bits asked
    void relatedNames(QStringList *names, int bits) const override { *names += connected.value(bits); }
    void connectedNames(QStringList *names, int bits) const override { *names += connected.value(bits); }
    bool isPresent(const QString &name) const override { return online.contains(name); }
    void ownData(ZNetData *data) const override { *data = local; }

    QMap<int, QStringList> connected;
    QSet<QString> online;
    ZNetData local;
};

ZNetData node(const char *name, const char *address, int role, const char *version, bool bound = false,
              const char *host = "")
{
    ZNetData data;
    data.name = QString::fromUtf8(name);
    data.address = QHostAddress(QString::fromLatin1(address));
    data.role = role;
    data.program = QStringLiteral("Vox");
    data.version = QString::fromLatin1(version);
    data.held = bound;
    data.holder = QString::fromLatin1(host);
    return data;
}

class DeviceSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        network = ZSDNetwork::instance();
        client.local = node("self", "10.0.0.1", 2, "4.8");
        for (int bit : {2, 4, 8, 16})
            saved.insert(bit, network->configuredConnections(bit));
    }
    void TearDown() override
    {
        network->setClient(nullptr);
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            network->setConnections(it.key(), it.value());
    }
    // A known, online host under its name.
    void addHost(const QString &name, const ZNetData &data, bool isOnline = true)
    {
        client.nodes.insert(name, data);
        client.connected[255] << name;
        if (isOnline)
            client.online.insert(name);
    }

    ZSDNetwork *network = nullptr;
    FakeNetworkClient client;
    QMap<int, QStringList> saved;
};

TEST_F(DeviceSelectionTest, WithoutNetworkTheListStaysEmpty)
{
    ZDeviceSelectionWidget page(8, true);
    page.refreshDeviceList();
    EXPECT_EQ(page.rowCount(), 0);
    EXPECT_EQ(page.selectAllBox()->text(), QStringLiteral("全选  已选中0个"));
    EXPECT_FALSE(page.selectAllBox()->isChecked());
    EXPECT_FALSE(page.selectAllFrame()->isHidden());
    ZDeviceSelectionWidget single(16, false);
    EXPECT_TRUE(single.selectAllFrame()->isHidden());
}

TEST_F(DeviceSelectionTest, ModeFiltersRolesAndOneRowPerAddress)
{
    addHost(QStringLiteral("10.0.0.5:Vox"), node("master", "10.0.0.5", 2, "4.8"));
    addHost(QStringLiteral("10.0.0.6"), node("display", "10.0.0.6", 16, "4.8"));
    network->setClient(&client);
    ZDeviceSelectionWidget display(16, false);
    display.refreshDeviceList();
    EXPECT_EQ(display.rowCount(), 1);
    EXPECT_EQ(display.rowOf(QStringLiteral("10.0.0.6")), 0);
    ZDeviceSelectionWidget either(18, false);
    either.refreshDeviceList();
    EXPECT_EQ(either.rowCount(), 2);

    // Backup search: the versioned node of an address wins, an address gives one row
    FakeNetworkClient backups;
    backups.local = client.local;
    network->setClient(&backups);
    backups.nodes.insert(QStringLiteral("10.0.0.7:old"), node("old", "10.0.0.7", 4, ""));
    backups.nodes.insert(QStringLiteral("10.0.0.7"), node("old", "10.0.0.7", 4, ""));
    backups.nodes.insert(QStringLiteral("10.0.0.7:Vox"), node("new", "10.0.0.7", 4, "4.8"));
    backups.nodes.insert(QStringLiteral("10.0.0.8"), node("lone", "10.0.0.8", 4, ""));
    backups.nodes.insert(QStringLiteral("10.0.0.8:old"), node("lone", "10.0.0.8", 4, ""));
    backups.connected[255] = QStringList{"10.0.0.7:old", "10.0.0.7:Vox", "10.0.0.8:old"};
    ZDeviceSelectionWidget backup(4, false);
    backup.refreshDeviceList();
    ASSERT_EQ(backup.rowCount(), 2);
    EXPECT_EQ(backup.rowOf(QStringLiteral("10.0.0.7:Vox")), 0);
    EXPECT_EQ(backup.rowOf(QStringLiteral("10.0.0.8")), 1);
    EXPECT_EQ(backup.selectedAddress(), QStringLiteral("10.0.0.7:Vox"));
}

TEST_F(DeviceSelectionTest, TheBackupFinderShowsARunningBackupByNameAndIdle)
{
    // Two hosts of one group on this machine, each with the network client the program makes from
    // its settings: this host the master, the other a backup beaconing to it
    ZConfiger *config = ZConfiger::instance();
    const int masterPort = zvtest::freeLoopbackPort();
    const int backupPort = zvtest::freeLoopbackPort();
    ASSERT_GT(masterPort, 0);
    ASSERT_GT(backupPort, 0);
    const QString peers = QStringLiteral("%1,%2").arg(masterPort).arg(backupPort);
    config->setConfigValue(QStringLiteral("GroupKey"), QStringLiteral("finder"));
    config->setConfigValue(QStringLiteral("SDNetworkInterface"), QStringLiteral("127.0.0.1"));
    config->setConfigValue(QStringLiteral("SDNetworkPeerPorts"), peers);
    auto make = [config](int port, const QString &program, const QString &name, int role) {
        config->setConfigValue(QStringLiteral("SDNetworkPort"), port);
        config->setConfigValue(QStringLiteral("SDNetworkProgram"), program);
        // As the program's network thread makes its client
        auto made = std::make_unique<ZLauncherClient>(name, role, QMap<QString, ZDataPack>(), ZLauncherClient::fromSettings());
        made->start();
        return made;
    };
    std::unique_ptr<ZLauncherClient> master = make(masterPort, QStringLiteral("Master"), QStringLiteral("MasterA"), 2);
    std::unique_ptr<ZLauncherClient> backup = make(backupPort, QStringLiteral("Backup"), QStringLiteral("BackupB"), 4);
    network->setClient(master.get());
    const QString backupName = QStringLiteral("127.0.0.1:Backup");
    ASSERT_TRUE(zvtest::waitUntil([&] { return network->isPresent(backupName); }, 20000)) << "the backup's beacons";

    // 多联机 → 主端设置 → 发现: the backup search
    ZDeviceSelectionWidget page(4, false);
    page.refreshDeviceList();
    const int row = page.rowOf(backupName);
    ASSERT_GE(row, 0) << "the backup is listed under its name, not its bare address";
    EXPECT_EQ(page.rowCount(), 1);
    EXPECT_EQ(page.cellText(row, 1), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(page.cellText(row, 2), QStringLiteral("BackupB"));
    EXPECT_EQ(page.cellText(row, 3), QStringLiteral("Backup 4.8.0.19560")) << "every host reports its version";
    EXPECT_EQ(page.cellText(row, 4), QStringLiteral("空闲"));
    EXPECT_FALSE(page.isCellRed(row, 3));
    EXPECT_FALSE(page.isCellRed(row, 4));

    network->setClient(nullptr);
    backup.reset();
    master.reset();
    config->setConfigValue(QStringLiteral("GroupKey"), QString());
    config->setConfigValue(QStringLiteral("SDNetworkPort"), 57300);
    config->setConfigValue(QStringLiteral("SDNetworkPeerPorts"), QStringLiteral("57300"));
    config->setConfigValue(QStringLiteral("SDNetworkProgram"), QStringLiteral("Vox"));
}

TEST_F(DeviceSelectionTest, RowsTellTheirStateInTextAndColour)
{
    addHost(QStringLiteral("slave-a"), node("a", "10.0.0.11", 8, "4.8"));
    addHost(QStringLiteral("slave-b"), node("b", "10.0.0.12", 8, "4.7"));
    addHost(QStringLiteral("odd"), node("odd", "10.0.0.13", 0, "4.8"));
    addHost(QStringLiteral("taken"), node("taken", "10.0.0.14", 8, "4.8", true, "other"));
    addHost(QStringLiteral("other"), node("Other host", "10.0.0.20", 2, "4.8"));
    addHost(QStringLiteral("gone"), node("gone", "10.0.0.15", 8, "4.8"), false);
    client.connected[8] = QStringList{"slave-b"};
    network->setClient(&client);
    ZDeviceSelectionWidget page(8, false);
    page.refreshDeviceList();
    struct Row
    {
        const char *name;
        QString status;
        bool versionRed;
        bool statusRed;
    };
    const Row rows[] = {
        {"slave-a", QStringLiteral("空闲"), false, false},
        {"slave-b", QStringLiteral("已连接"), true, false},
        {"odd", QStringLiteral("其他异常"), false, true},
        {"taken", QStringLiteral("Other host (10.0.0.20)"), false, true},
        {"gone", QStringLiteral("离线"), false, true},
    };
    for (const Row &row : rows) {
        const int at = page.rowOf(QString::fromLatin1(row.name));
        ASSERT_GE(at, 0) << row.name;
        EXPECT_EQ(page.cellText(at, 4), row.status) << row.name;
        EXPECT_EQ(page.isCellRed(at, 3), row.versionRed || row.statusRed) << row.name;
        EXPECT_EQ(page.isCellRed(at, 4), row.statusRed) << row.name;
    }
    EXPECT_EQ(page.rowOf(QStringLiteral("other")), -1); // a master is no slave
    EXPECT_EQ(page.cellText(0, 1), QStringLiteral("10.0.0.11"));
    EXPECT_EQ(page.cellText(0, 3), QStringLiteral("Vox 4.8"));
}

TEST_F(DeviceSelectionTest, SelectAllFollowsTheRowChecks)
{
    addHost(QStringLiteral("s1"), node("s1", "10.0.0.21", 8, "4.8"));
    addHost(QStringLiteral("s2"), node("s2", "10.0.0.22", 8, "4.8"));
    network->setConnections(8, {QStringLiteral("s2")});
    network->setClient(&client);
    ZDeviceSelectionWidget page(8, true);
    page.refreshDeviceList();
    EXPECT_EQ(page.checkedNames(), QStringList{"s2"});
    EXPECT_EQ(page.selectAllBox()->text(), QStringLiteral("全选  已选中1个"));
    page.selectAllBox()->setChecked(true);
    EXPECT_EQ(page.checkedNames(), (QStringList{"s1", "s2"}));
    EXPECT_EQ(page.selectAllBox()->text(), QStringLiteral("全选  已选中2个"));
    page.findChildren<ZUILIB::ZToolButton *>().last()->setChecked(false);
    EXPECT_FALSE(page.selectAllBox()->isChecked());
    EXPECT_EQ(page.checkedNames(), QStringList{"s1"});
    QStringList result;
    page.getParam(&result);
    EXPECT_EQ(result, QStringList{"s1"});
}

TEST_F(DeviceSelectionTest, ChoosingStoresOnOkOnly)
{
    addHost(QStringLiteral("s1"), node("s1", "10.0.0.21", 8, "4.8"));
    addHost(QStringLiteral("s2"), node("s2", "10.0.0.22", 8, "4.8"));
    network->setConnections(8, {QStringLiteral("s2")});
    network->setClient(&client);
    zvtest::MessageLog<ZMsg::ConnectionsConfigured> probe;

    auto answer = [](ZFrameDialog::StandardButton button, bool checkAll) {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, button, checkAll] {
            QWidget *modal = QApplication::activeModalWidget();
            ZFrameDialog *frame = modal ? qobject_cast<ZFrameDialog *>(modal) : nullptr;
            if (!frame && modal)
                frame = modal->findChild<ZFrameDialog *>();
            if (!frame || !frame->button(button))
                return;
            if (checkAll)
                frame->findChild<ZDeviceSelectionWidget *>()->checkAll();
            timer->deleteLater();
            frame->button(button)->click();
        });
        timer->start(20);
    };
    answer(ZFrameDialog::Cancel, true);
    const auto cancelled = ZDeviceSelectionWidget::chooseDevices(8, QStringLiteral("从端管理"));
    EXPECT_FALSE(cancelled.second);
    // The known names of the relation: here the stored one
    EXPECT_EQ(cancelled.first, QStringList{"s2"});
    EXPECT_EQ(network->configuredConnections(8), QStringList{"s2"});

    answer(ZFrameDialog::Ok, true);
    const auto chosen = ZDeviceSelectionWidget::chooseDevices(8, QStringLiteral("从端管理"));
    EXPECT_TRUE(chosen.second);
    EXPECT_EQ(chosen.first, (QStringList{"s1", "s2"}));
    EXPECT_EQ(network->configuredConnections(8), (QStringList{"s1", "s2"}));
    ASSERT_TRUE(zvtest::waitUntil([&probe] { return probe.count<ZMsg::ConnectionsConfigured>() == 1; }, 10000));
}

} // namespace mainwindowtest
