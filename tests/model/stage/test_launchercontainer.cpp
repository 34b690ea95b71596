// The launcher's monitor container: the machine's displays and an output window per local monitor.

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include "outputfixture.h"
#include "surfaces/views/zanalogmonitor.h"
#include "base/core/zmessages.h"
#include "drivers/devices/zdispanelprotocol.h"
#include "model/stage/zetamonitoritem.h"
#include "model/stage/zetamonitormanager.h"
#include "apps/launcher/zlaunchermonitorcontainer.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "xwindowimage.h"
#include "platform/zconfig/zconfiger.h"
#include "model/rects/zrenderrectbase.h"
#include "zvtestenv.h"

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

TEST_F(LauncherContainer, DisplaysAreTheXScreensWithZeroEdidsOnTheVirtualServer)
{
    const QVector<st_DisplayOutputStru> records = ZMonitorManager::instance()->displayOutputRecords();
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(records.size(), screens.size());
    // In device pixels of each X screen's own root, as the server has them
    const QRect places[] = {QRect(0, 0, 1920, 1080), QRect(0, 0, 1280, 720)};
    ASSERT_EQ(records.size(), 2);
    for (int i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records.at(i).deviceText, screens.at(i)->name());
        EXPECT_EQ(records.at(i).edid, (std::array<quint8, 128>{})) << "the virtual server has no EDID";
        EXPECT_EQ(records.at(i).desktopRect(), places[i]);
    }
    EXPECT_EQ(records.at(0).primary, 1) << "the default screen's primary monitor";
    EXPECT_EQ(records.at(1).primary, 0);
}

// The front panel lists every output but the primary one: an output of the primary's size and
// place (a mirror) is an output of its own.
TEST_F(LauncherContainer, TheFrontPanelLeavesOutOnlyTheOutputMarkedPrimary)
{
    Container mirrored;
    st_DisplayOutputStru primary;
    primary.right = 1920;
    primary.bottom = 1080;
    primary.primary = 1;
    st_DisplayOutputStru mirror = primary;
    mirror.primary = 0;
    st_DisplayOutputStru wall;
    wall.left = 1920;
    wall.right = 1920 + 3840;
    wall.bottom = 2160;
    mirrored.outputs = {mirror, primary, wall};
    ZMonitorManager::instance()->setMonitorSet(&mirrored);
    const ZDispanelProtocol::Snapshot snapshot = ZDispanelProtocol::readSnapshot();
    ZMonitorManager::instance()->setMonitorSet(&launcher);
    EXPECT_EQ(snapshot.outputs, QStringList({"1920x1080", "3840x2160"}));
}

// One X screen split into two monitors (`xrandr --setmonitor`, as a video wall's splitter is
// described): each is a display of its own on that screen's Qt screen, in the server's order.
TEST_F(LauncherContainer, MonitorsOfOneXScreenAreDisplaysOfTheirOwn)
{
    const auto xrandr = [](const QStringList &arguments) {
        QProcess run;
        run.start(QStringLiteral("/usr/bin/xrandr"), arguments);
        return run.waitForFinished(10000) && run.exitCode() == 0;
    };
    ASSERT_TRUE(xrandr({"--setmonitor", "Left", "960/254x1080/286+0+0", "screen"}));
    ASSERT_TRUE(xrandr({"--setmonitor", "Right", "960/254x1080/286+960+0", "none"}));
    const QVector<st_DisplayOutputStru> records = ZMonitorManager::instance()->displayOutputRecords();
    xrandr({"--delmonitor", "Right"});
    xrandr({"--delmonitor", "Left"});
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(0).deviceText, "Left");
    EXPECT_EQ(records.at(0).desktopRect(), QRect(0, 0, 960, 1080));
    EXPECT_EQ(records.at(1).deviceText, "Right");
    EXPECT_EQ(records.at(1).desktopRect(), QRect(960, 0, 960, 1080));
    EXPECT_EQ(records.at(2).desktopRect(), QRect(0, 0, 1280, 720)) << "the second X screen";
}

// The first layout of a project on the two X screens: the output of the second screen is a
// monitor whose window the server shows on that screen, over the whole of it.
TEST_F(LauncherContainer, TheSecondXScreensMonitorOpensItsWindowOnThatScreen)
{
    const QVector<st_DisplayOutputStru> records = ZMonitorManager::instance()->displayOutputRecords();
    ASSERT_EQ(records.size(), 2) << "one display per X screen";
    EXPECT_EQ(records.at(1).desktopRect(), QRect(0, 0, 1280, 720)) << "in the second screen's own coordinates";
    EXPECT_EQ(launcher.displayScreen(0), QGuiApplication::screens().at(0));
    EXPECT_EQ(launcher.displayScreen(1), QGuiApplication::screens().at(1));
    EXPECT_EQ(launcher.displayScreen(2), nullptr);

    ZMonitorManager *manager = ZMonitorManager::instance();
    // The engine's test pattern off
    ZConfiger::instance()->setConfigValue(QStringLiteral("DrawLine"), false);
    manager->createDefaultMonitors(true);
    ASSERT_EQ(manager->monitorList().size(), 1);
    ZMonitorItem *monitor = manager->monitorList().first();
    EXPECT_EQ(monitor->getBindPort(), 1);
    ZAnalogMonitor *window = ZAnalogMonitor::of(monitor->bindedAnalog());
    ASSERT_NE(window, nullptr);
    int screen = -1;
    QRect placed;
    ASSERT_TRUE(zvtest::waitUntil(
        [&] { return stagetest::xWindowPlace(window->windowHandle()->winId(), &screen, &placed) && screen == 1; }, 5000))
        << "on X screen " << screen;
    EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
    EXPECT_NEAR(placed.width(), 1280, 2);
    EXPECT_NEAR(placed.height(), 720, 2);

    // The engine draws into the play area there: the canvas's red picture at the screen's corner
    redCanvas("c", 0, 0);
    window->updatePlayErea(true);
    ASSERT_EQ(manager->screenList().size(), 1);
    const QList<ZRenderRectBase *> rects = manager->screenList().first()->getRenderRectList();
    ASSERT_EQ(rects.size(), 1);
    rects.first()->setVisible(true, true);
    EXPECT_TRUE(stagetest::xWindowPlace(window->playArea()->winId(), &screen, &placed));
    EXPECT_EQ(screen, 1) << "the play area went along";
    const QImage shown = shownOnScreen(window, QPoint(30, 30), qRgb(255, 0, 0));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(30, 30) & 0xffffffu, 0xff0000u) << "the engine's picture on the second screen";
    EXPECT_EQ(shown.pixel(400, 400) & 0xffffffu, 0u);

    whileStepping([&] { manager->removeMonitor(monitor); });
}

TEST_F(LauncherContainer, LocalMonitorsGetAWindowRemoteOnesNone)
{
    ZMonitorManager *manager = ZMonitorManager::instance();
    ZMonitorItem *local = manager->addMonitor(record("M1", 0, 0, 320, 180));
    st_MonitorInfoStru far = record("R", 320, 0, 320, 180);
    far.address = QStringLiteral("10.0.0.7");
    ZMonitorItem *remote = manager->addMonitor(far);
    ASSERT_NE(local->bindedAnalog(), nullptr);
    EXPECT_TRUE(ZAnalogMonitor::of(local->bindedAnalog())->isVisible());
    EXPECT_EQ(local->bindedAnalog()->monitor(), local);
    EXPECT_EQ(remote->bindedAnalog(), nullptr);
    EXPECT_EQ(local->getInfo().guid, local->guid());
    ZAnalogMonitor *window = ZAnalogMonitor::of(local->bindedAnalog());
    launcher.refreshItems();
    EXPECT_EQ(local->bindedAnalog(), window) << "placed again, same window";
    whileStepping([&] { manager->removeMonitor(local); });
    EXPECT_EQ(manager->monitorList(), QList<ZMonitorItem *>{remote});
    EXPECT_EQ(manager->pooledWindowCount(), 0);
}

// Keeps the monitor items of the 1202 messages it hears.
class RemovedMonitors : public QObject
{
public:
    RemovedMonitors() { ZMsgEngine::instance()->subscribe(this, ZMsg::MonitorRemoved); }
    ~RemovedMonitors() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<ZMonitorItem *> items;

protected:
    void customEvent(QEvent *event) override
    {
        if (ZMonitorItem *item = zmsg::read<ZMsg::MonitorRemoved>(event))
            items << item;
    }
};

TEST_F(LauncherContainer, ARemovedMonitorIsAnnouncedWhileItStillExists)
{
    ZMonitorManager *manager = ZMonitorManager::instance();
    ZMonitorItem *kept = manager->addMonitor(record("M1", 0, 0, 320, 180));
    ZMonitorItem *gone = manager->addMonitor(record("M2", 320, 0, 320, 180));
    RemovedMonitors removed;
    whileStepping([&] { manager->removeMonitor(gone); });
    ASSERT_EQ(removed.items, QList<ZMonitorItem *>{gone}) << "the push stream of a removed monitor hears of it";
    EXPECT_EQ(manager->monitorList(), QList<ZMonitorItem *>{kept});
    whileStepping([&] { manager->removeMonitor(kept); });
    EXPECT_EQ(removed.items.size(), 2);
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
