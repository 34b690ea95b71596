// The launcher's monitor container: the machine's displays and an output window per local monitor.

#include <QGuiApplication>
#include <QScreen>

#include "outputfixture.h"
#include "zanalogmonitor.h"
#include "zetamonitoritem.h"
#include "zetamonitormanager.h"
#include "zlaunchermonitorcontainer.h"
#include "zmonitoritem.h"
#include "zmonitormanager.h"
#include "zmsgengine.h"

namespace outputtest {

class LauncherContainer : public OutputFixture
{
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        ZMonitorManager::instance()->setMonitorSet(&launcher);
    }

    ZLauncherMonitorContainer launcher;
};

TEST_F(LauncherContainer, DisplaysAreQtsScreensWithZeroEdidsOnTheVirtualServer)
{
    const QVector<st_DisplayOutputStru> records = ZMonitorManager::instance()->displayOutputRecords();
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(records.size(), screens.size());
    for (int i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records.at(i).deviceText, screens.at(i)->name());
        EXPECT_EQ(records.at(i).edid, (std::array<quint8, 128>{})) << "the virtual server has no EDID";
        EXPECT_EQ(records.at(i).left, screens.at(i)->geometry().x());
        EXPECT_EQ(records.at(i).right - records.at(i).left,
                  qRound(screens.at(i)->geometry().width() * screens.at(i)->devicePixelRatio()));
    }
}

TEST_F(LauncherContainer, LocalMonitorsGetAWindowRemoteOnesNone)
{
    ZMonitorManager *manager = ZMonitorManager::instance();
    ZMonitorItem *local = manager->addMonitor(record("M1", 0, 0, 320, 180));
    st_MonitorInfoStru far = record("R", 320, 0, 320, 180);
    far.address = QStringLiteral("10.0.0.7");
    ZMonitorItem *remote = manager->addMonitor(far);
    ASSERT_NE(local->bindedAnalog(), nullptr);
    EXPECT_TRUE(local->bindedAnalog()->isVisible());
    EXPECT_EQ(local->bindedAnalog()->monitor(), local);
    EXPECT_EQ(remote->bindedAnalog(), nullptr);
    EXPECT_EQ(local->getInfo().guid, local->guid());
    ZAnalogMonitor *window = local->bindedAnalog();
    launcher.refreshItems();
    EXPECT_EQ(local->bindedAnalog(), window) << "placed again, same window";
    whileStepping([&] { manager->removeMonitor(local); });
    EXPECT_EQ(manager->monitorList(), QList<ZMonitorItem *>{remote});
    EXPECT_EQ(manager->pooledWindowCount(), 0);
}

TEST_F(LauncherContainer, NewScreensAreDrawnAtOnceAndReorderedOnRequest)
{
    redCanvas("c", 0, 0);
    ZMonitorManager *manager = ZMonitorManager::instance();
    manager->addMonitor(record("M1", 0, 0, 320, 180));
    ZMonitorItem *a = manager->addScreen(record("A", 0, 0, 160, 180));
    ZMonitorItem *b = manager->addScreen(record("B", 160, 0, 160, 180));
    EXPECT_EQ(a->renderCount(), 1) << "drawn as soon as it is made";
    EXPECT_EQ(b->renderCount(), 1);
    manager->setScreenLayers({b->guid(), a->guid()});
    EXPECT_EQ(manager->screenList(), (QList<ZMonitorItem *>{b, a}));
    EXPECT_EQ(manager->screenLayer(a), 1);
}

TEST_F(LauncherContainer, AZetaRecordMakesAZetaScreenOnItsCardAndPort)
{
    ZMonitorManager *manager = ZMonitorManager::instance();
    st_ZetaMonitorInfoStru zeta;
    static_cast<st_MonitorInfoStru &>(zeta) = record("Z", 0, 0, 160, 180);
    zeta.cardType = 1;
    zeta.cardID = 4;
    zeta.portID = 3;
    ZMonitorItem *screen = manager->addScreen(zeta);
    ASSERT_NE(screen, nullptr);
    auto *item = qobject_cast<ZetaMonitorItem *>(screen);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getZetaMonitorInfoPtr()->cardType, 1);
    EXPECT_EQ(item->getZetaMonitorInfoPtr()->cardID, 4);
    EXPECT_EQ(item->getZetaMonitorInfoPtr()->portID, 3);
    EXPECT_EQ(item->getInfo().name, "Z");
    ZMonitorItem *plain = manager->addScreen(record("P", 0, 0, 160, 180));
    EXPECT_FALSE(plain->isZeta());
}

TEST_F(LauncherContainer, TheZetaManagerKeepsItsScreensInAContainerOfItsOwn)
{
    ZetaMonitorManager *zeta = ZetaMonitorManager::instance();
    ZLauncherMonitorContainer zetaOutputs(zeta);
    zeta->setMonitorSet(&zetaOutputs);
    st_ZetaMonitorInfoStru record;
    static_cast<st_MonitorInfoStru &>(record) = outputtest::record("Z", 0, 0, 160, 180);
    record.cardID = 2;
    ZMonitorItem *screen = zeta->addScreen(record);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isZeta());
    EXPECT_EQ(zeta->screenList(), QList<ZMonitorItem *>{screen});
    EXPECT_TRUE(ZMonitorManager::instance()->screenList().isEmpty()) << "the show's outputs are not touched";
    zeta->clearAll();
    zeta->setMonitorSet(nullptr);
}

} // namespace outputtest
