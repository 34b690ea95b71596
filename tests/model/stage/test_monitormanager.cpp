// The monitor manager over a monitor container: lists, command steps and the refresh bracket.

#include <gtest/gtest.h>

#include "base/core/zmenucommands.h"

#include <QApplication>
#include <QTimer>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <memory>
#include <vector>

#include "stageprobe.h"
#include "testcontainer.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/stage/zmonitoritem.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/stage/zmonitormanager.h"
#include "actions/commands/cmdmonitormodify.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreenitem.h"

namespace stagetest {

class MonitorManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { manager->setMonitorSet(&container); }
    void TearDown() override
    {
        manager->clearAll();
        manager->setMonitorSet(nullptr);
        while (manager->holdCount() > 0)
            manager->releaseRefresh();
    }

    static st_MonitorInfoStru record(const QString &name, const QString &address = QString())
    {
        st_MonitorInfoStru info;
        info.name = name;
        info.address = address;
        return info;
    }

    ZMonitorManager *manager = MonitorManagerGetter();
    TestContainer container;
};

TEST_F(MonitorManagerTest, HeldRefreshesWaitForTheLastRelease)
{
    Probe probe{1017, 1018};
    manager->holdRefresh();
    manager->holdRefresh();
    manager->releaseRefresh();
    EXPECT_TRUE(probe.messages.isEmpty());
    EXPECT_EQ(container.refreshes, 0);
    manager->releaseRefresh();
    EXPECT_EQ(probe.ids(), (QList<int>{1017, 1018}));
    EXPECT_EQ(container.refreshes, 1);
    manager->releaseRefresh();
    EXPECT_EQ(manager->holdCount(), 0) << "never below 0";
}

TEST_F(MonitorManagerTest, AddingAMonitorRefreshesUnlessHeld)
{
    Probe probe{1017, 1018};
    manager->holdRefresh();
    ZMonitorItem *a = manager->addMonitor(record("Monitor1"));
    ASSERT_TRUE(a);
    EXPECT_TRUE(probe.messages.isEmpty());
    manager->releaseRefresh();
    EXPECT_EQ(probe.count(1017), 1);
    ZMonitorItem *b = manager->addMonitor(record("Monitor2", "10.0.0.7"));
    EXPECT_EQ(probe.count(1018), 2);
    EXPECT_EQ(manager->monitorList(), (QList<ZMonitorItem *>{a, b}));
    EXPECT_EQ(manager->monitorCount(), 2);
    EXPECT_EQ(manager->remoteAddresses(), QStringList{"10.0.0.7"});
}

TEST_F(MonitorManagerTest, ProjectOpenAndItemChangesRefresh)
{
    ZMonitorItem *monitor = manager->addMonitor(record("Monitor1"));
    ZMonitorItem *screen = manager->addScreen(record("屏幕1"));
    // An item's record applied as the monitor pages apply an edit: the item tells of it (1203)
    const auto modify = [](ZMonitorItem *item) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Monitor::Modify(item->guid(), item->getInfo())));
    };
    Probe probe{1017};
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    EXPECT_EQ(probe.count(1017), 1);
    modify(monitor);
    EXPECT_EQ(probe.count(1017), 2);
    modify(screen);
    EXPECT_EQ(probe.count(1017), 2) << "screens do not refresh the outputs";
    manager->holdRefresh();
    modify(monitor);
    EXPECT_EQ(probe.count(1017), 2);
}

TEST_F(MonitorManagerTest, ScreensAreClosedWhenRemovedAndLayersGoToTheContainer)
{
    ZMonitorItem *a = manager->addScreen(record("屏幕1"));
    ZMonitorItem *b = manager->addScreen(record("屏幕2"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(manager->screenLayer(b), 1);
    manager->setScreenLayers({b->guid(), a->guid()});
    EXPECT_EQ(container.layers, (QStringList{b->guid(), a->guid()}));
    EXPECT_TRUE(manager->removeScreen(a));
    EXPECT_EQ(manager->screenList(), (QList<ZMonitorItem *>{b}));
    EXPECT_FALSE(manager->removeScreen(nullptr));
}

TEST_F(MonitorManagerTest, WithoutContainerNothingIsMade)
{
    manager->setMonitorSet(nullptr);
    EXPECT_FALSE(container.onChange) << "the old container's callback is removed";
    EXPECT_EQ(manager->addMonitor(record("x")), nullptr);
    EXPECT_EQ(manager->addScreen(record("x")), nullptr);
    EXPECT_TRUE(manager->monitorList().isEmpty());
    EXPECT_EQ(manager->screenLayer(nullptr), 0);
    EXPECT_FALSE(manager->removeMonitor(nullptr));
}

TEST_F(MonitorManagerTest, ALayoutPackedAndLoadedAgainIsTheSame)
{
    st_MonitorInfoStru m1 = record("Monitor1");
    m1.guid = "{6C1D0000-0000-4000-8000-0000000000A1}";
    m1.iBindPort = 1;
    st_MonitorInfoStru m2 = record("LED", "10.0.0.5");
    m2.guid = "{6C1D0000-0000-4000-8000-0000000000A2}";
    st_MonitorInfoStru s1 = record("屏幕1");
    s1.guid = "{6C1D0000-0000-4000-8000-0000000000A3}";
    s1.darkCompensate = 30;
    manager->addMonitor(m1);
    manager->addMonitor(m2);
    manager->addScreen(s1);
    const ZDataPack layout = manager->packLayout();
    EXPECT_EQ(layout.name(), "Zorvane");
    ASSERT_EQ(layout.childCount(), 2);
    EXPECT_EQ(layout.child(0).name(), "Monitors");
    EXPECT_EQ(layout.child(0).child(1).name(), "monitor");
    EXPECT_EQ(layout.child(1).name(), "Screens");
    EXPECT_EQ(layout.child(1).child(0).name(), "screen");

    ZDataPack monitorLayout;
    monitorLayout.setName("MonitorLayout");
    monitorLayout.appendChild(ZDataPack::fromByteArray(layout.toByteArray()));
    manager->clearAll();
    EXPECT_EQ(manager->monitorCount() + manager->screenCount(), 0);
    manager->loadLayout(monitorLayout);
    ASSERT_EQ(manager->monitorCount(), 2);
    ASSERT_EQ(manager->screenCount(), 1);
    EXPECT_EQ(manager->monitorList()[0]->guid(), m1.guid);
    EXPECT_EQ(manager->monitorList()[0]->getBindPort(), 1);
    EXPECT_EQ(manager->monitorList()[1]->getInfo().address, "10.0.0.5");
    EXPECT_EQ(manager->screenList()[0]->getInfo().darkCompensate, 30);
    EXPECT_TRUE(manager->screenList()[0]->isOnCanvas());
    EXPECT_TRUE(manager->monitorList()[1]->isOnCanvas());
    EXPECT_EQ(manager->packLayout(), layout);
}

TEST_F(MonitorManagerTest, PacksWithoutContainerOrLayout)
{
    manager->setMonitorSet(nullptr);
    const ZDataPack layout = manager->packLayout();
    ASSERT_EQ(layout.childCount(), 2);
    EXPECT_EQ(layout.child(0).childCount(), 0);
    EXPECT_EQ(layout.child(1).childCount(), 0);
    manager->setMonitorSet(&container);
    ZDataPack other;
    other.setName("MonitorLayout");
    manager->loadLayout(other);
    EXPECT_EQ(manager->monitorCount(), 0);
}

TEST_F(MonitorManagerTest, RemoteOutputsArePerAddressAndAnEmptyListRemovesThem)
{
    QList<st_MonitorInfoStru> outputs;
    for (int i = 0; i < 3; ++i)
        outputs << record(QStringLiteral("Monitor%1").arg(i + 1));
    const ZDataPack published = ZMonitorManager::packOutputRecords(outputs);
    ASSERT_EQ(published.childCount(), 3);
    manager->takeRemoteMonitors("10.0.0.9", published);
    ASSERT_EQ(manager->remoteMonitorsOf("10.0.0.9").size(), 3);
    EXPECT_EQ(manager->remoteMonitorsOf("10.0.0.9")[2].name, "Monitor3");
    EXPECT_TRUE(manager->remoteMonitorsOf("10.0.0.10").isEmpty());
    manager->takeRemoteMonitors("10.0.0.9", ZDataPack());
    EXPECT_TRUE(manager->remoteMonitorsOf("10.0.0.9").isEmpty());
}

TEST_F(MonitorManagerTest, MenuCommandsAskForTheOutputSettingsDialogs)
{
    QList<int> wanted;
    const QMetaObject::Connection connection =
        QObject::connect(manager, &ZMonitorManager::settingsDialogWanted, [&wanted](int id) {
            wanted << id;
            // The dialog runs modally: it is closed as soon as it shows
            QTimer::singleShot(0, [] {
                for (QWidget *widget : QApplication::allWidgets()) {
                    if (auto *dialog = qobject_cast<ZFrameDialog *>(widget); dialog && dialog->isVisible())
                        dialog->reject();
                }
            });
        });
    Probe probe{1005};
    ZDynamicMenu::execCommand(2089);
    ZDynamicMenu::execCommand(2094);
    EXPECT_EQ(wanted, (QList<int>{2089, 2094}));
    EXPECT_TRUE(probe.messages.isEmpty());

    // The first declaration of an id wins; an id without an entry is posted as 1005
    EXPECT_FALSE(ZMenuCommands::declare(nullptr, {ZMenuEntry::action(0, 2089, "again", [] {})}));
    ZDynamicMenu::execCommand(2089);
    EXPECT_EQ(wanted.size(), 3);
    ZDynamicMenu::execCommand(2999);
    QDeadlineTimer deadline(10000);
    while (probe.count(1005) == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(probe.count(1005), 1);
    EXPECT_EQ(probe.payloadOf<int>(1005), 2999);
    QObject::disconnect(connection);
}

} // namespace stagetest
