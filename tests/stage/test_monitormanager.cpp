// The monitor manager over a monitor container: lists, command steps and the refresh bracket.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "stageprobe.h"
#include "zmonitoritem.h"
#include "zmonitormanager.h"
#include "zmsgengine.h"
#include "zsafeobjectregistry.h"
#include "zscreenitem.h"

namespace stagetest {

// The launcher's part: owns the items.
class TestContainer : public IMonitorContainer
{
public:
    ZMonitorItem *createMonitor(const st_MonitorInfoStru &info) override
    {
        auto *item = MonitorAllocator(info.guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : info.guid);
        item->setInfo(info);
        monitorItems.emplace_back(item);
        return item;
    }
    bool removeMonitor(ZMonitorItem *monitor) override { return take(monitorItems, monitor); }
    ZMonitorItem *createScreen(const st_MonitorInfoStru &info) override
    {
        auto *item = new ZScreenItem(info.guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : info.guid);
        item->setInfo(info);
        screenItems.emplace_back(item);
        return item;
    }
    bool removeScreen(ZMonitorItem *screen) override { return take(screenItems, screen); }
    QList<ZMonitorItem *> monitors() const override { return listOf(monitorItems); }
    QList<ZMonitorItem *> screens() const override { return listOf(screenItems); }
    int screenLayer(ZMonitorItem *screen) const override { return screens().indexOf(screen); }
    void setScreenLayers(const QStringList &guids) override { layers = guids; }
    QVector<st_DisplayOutputStru> displayOutputRecords() const override { return {}; }
    void setChangeCallback(const std::function<void()> &callback) override { onChange = callback; }
    void refreshItems() override { ++refreshes; }

    std::vector<std::unique_ptr<ZMonitorItem>> monitorItems;
    std::vector<std::unique_ptr<ZMonitorItem>> screenItems;
    QStringList layers;
    std::function<void()> onChange;
    int refreshes = 0;

private:
    static bool take(std::vector<std::unique_ptr<ZMonitorItem>> &items, ZMonitorItem *item)
    {
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (it->get() == item) {
                items.erase(it);
                return true;
            }
        }
        return false;
    }
    static QList<ZMonitorItem *> listOf(const std::vector<std::unique_ptr<ZMonitorItem>> &items)
    {
        QList<ZMonitorItem *> list;
        for (const auto &item : items)
            list << item.get();
        return list;
    }
};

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
    Probe probe{1017};
    ZMsgEngine::instance()->postSignal(1158, false);
    EXPECT_EQ(probe.count(1017), 1);
    ZMsgEngine::instance()->postMessage(1203, monitor, false);
    EXPECT_EQ(probe.count(1017), 2);
    ZMsgEngine::instance()->postMessage(1203, screen, false);
    EXPECT_EQ(probe.count(1017), 2) << "screens do not refresh the outputs";
    manager->holdRefresh();
    ZMsgEngine::instance()->postMessage(1203, monitor, false);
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

} // namespace stagetest
