// Geometry of outputs and screens, the display outputs offered to the operator and the merge of a
// received layout through the monitor commands.

#include <gtest/gtest.h>

#include "testcommandlog.h"
#include "testcontainer.h"
#include "base/core/zcommandaction.h"
#include "base/core/zcommandfactory.h"
#include "model/stage/zmonitorcommands.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"

namespace stagetest {

class OutputLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override { manager->setMonitorSet(&container); }
    void TearDown() override
    {
        manager->clearAll();
        manager->setMonitorSet(nullptr);
    }

    // A 1080-line display output.
    static st_DisplayOutputStru output1080(int left, int width)
    {
        st_DisplayOutputStru output;
        output.left = left;
        output.right = left + width;
        output.bottom = 1080;
        return output;
    }
    static st_MonitorInfoStru placed(const QString &name, double x, double y, double w, double h, bool closed = false)
    {
        st_MonitorInfoStru info;
        info.guid = ZSafeObjectRegistry::createGuid();
        info.name = name;
        info.posInSrceenMangeDlg = pointRectFromRect(QRectF(x, y, w, h));
        info.position = info.posInSrceenMangeDlg;
        info.bClosed = closed;
        info.address = QStringLiteral("127.0.0.1");
        return info;
    }
    QList<ZMonitorItem *> screensOf(ZMonitorItem *monitor, bool inset)
    {
        QList<ZMonitorItem *> list;
        manager->screensOfMonitor(monitor, list, inset);
        return list;
    }

    ZMonitorManager *manager = MonitorManagerGetter();
    TestContainer container;
};

TEST_F(OutputLayoutTest, AScreenSharingAnEdgeLiesOnTheMonitorOnlyWithoutInset)
{
    ZMonitorItem *monitor = manager->addMonitor(placed("M", 0, 0, 100, 100));
    ZMonitorItem *beside = manager->addScreen(placed("S", 100, 0, 100, 100));
    EXPECT_TRUE(screensOf(monitor, true).isEmpty());
    EXPECT_EQ(screensOf(monitor, false), QList<ZMonitorItem *>{beside});
}

TEST_F(OutputLayoutTest, ClosedScreensLieOnNoMonitorButClosedMonitorsCount)
{
    ZMonitorItem *monitor = manager->addMonitor(placed("M", 0, 0, 100, 100, true));
    ZMonitorItem *screen = manager->addScreen(placed("S", 10, 10, 50, 50));
    manager->addScreen(placed("closed", 10, 10, 50, 50, true));
    EXPECT_EQ(screensOf(monitor, true), QList<ZMonitorItem *>{screen});
    QList<ZMonitorItem *> monitors{monitor};
    manager->monitorsOfScreen(screen, monitors, true);
    EXPECT_EQ(monitors, (QList<ZMonitorItem *>{monitor, monitor})) << "appended, never cleared";
    manager->screensOfMonitor(nullptr, monitors, true);
    EXPECT_EQ(monitors.size(), 2);
}

TEST_F(OutputLayoutTest, APointHitsTheScreensUnderItInMonitorCoordinates)
{
    ZMonitorItem *monitor = manager->addMonitor(placed("M", 100, 50, 1920, 1080));
    ZMonitorItem *screen = manager->addScreen(placed("S", 100, 50, 960, 540));
    QList<ZMonitorItem *> hit;
    manager->screensAtPoint(monitor, QPoint(10, 10), hit);
    EXPECT_EQ(hit, QList<ZMonitorItem *>{screen});
    hit.clear();
    manager->screensAtPoint(monitor, QPoint(1000, 600), hit);
    EXPECT_TRUE(hit.isEmpty());
}

TEST_F(OutputLayoutTest, OnlyLocalMonitorsShowACanvasRegion)
{
    st_MonitorInfoStru remote = placed("R", 2000, 0, 100, 100);
    remote.address = QStringLiteral("10.0.0.7");
    manager->addMonitor(remote);
    manager->addMonitor(placed("L", 0, 0, 100, 100));
    manager->addScreen(placed("onRemote", 2000, 0, 100, 100));
    manager->addScreen(placed("onLocal", 0, 0, 100, 100));
    EXPECT_TRUE(manager->checkMonitorScreens(pointRectFromRect(QRectF(10, 10, 20, 20))));
    EXPECT_FALSE(manager->checkMonitorScreens(pointRectFromRect(QRectF(2010, 10, 20, 20))));
    manager->setMonitorSet(nullptr);
    EXPECT_FALSE(manager->checkMonitorScreens(pointRectFromRect(QRectF(10, 10, 20, 20))));
    manager->setMonitorSet(&container);
}

TEST_F(OutputLayoutTest, BoundingRectsOfOpenOutputs)
{
    EXPECT_EQ(manager->outputsBoundingRect(1), QRectF(0, 0, 2048, 1300));
    manager->addScreen(placed("closed", 500, 500, 100, 100, true));
    EXPECT_EQ(manager->outputsBoundingRect(1), QRectF(0, 0, 100, 100));
    manager->addMonitor(placed("M", -100, 0, 100, 100));
    manager->addScreen(placed("S", 0, 0, 200, 50));
    EXPECT_EQ(manager->outputsBoundingRect(1), QRectF(0, 0, 200, 50));
    EXPECT_EQ(manager->outputsBoundingRect(2), QRectF(-100, 0, 300, 100));
    EXPECT_EQ(pointRectToRectF(manager->screensBoundingRect()), QRectF(0, 0, 600, 600)) << "closed ones too";
    EXPECT_EQ(pointRectToRectF(manager->screensBoundingRect([](ZMonitorItem *s) { return !s->getInfo().bClosed; })),
              QRectF(0, 0, 200, 50));
}

TEST_F(OutputLayoutTest, DisplayOutputsAreNamedAndPlacedForTheOperator)
{
    st_DisplayOutputStru output;
    output.right = 1920;
    output.bottom = 1080;
    output.deviceText = QStringLiteral("DEV0");
    container.outputs = {output};
    EXPECT_EQ(manager->displayOutputAt(0).deviceText, "DEV0");
    EXPECT_TRUE(manager->displayOutputAt(-1).deviceText.isEmpty());
    EXPECT_TRUE(manager->displayOutputAt(1).deviceText.isEmpty());

    QList<st_MonitorInfoStru> records = manager->displayOutputs();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().name, manager->tr("Monitor") + "1");
    EXPECT_EQ(records.first().edid, "DEV0");
    EXPECT_EQ(records.first().iBindPort, -1);
    EXPECT_TRUE(records.first().address.isEmpty());
    EXPECT_EQ(records.first().originalrect, QRect(0, 0, 1920, 1080));
    if (manager->outputsPerRow() == 1)
        EXPECT_EQ(pointRectToRectF(records.first().position), QRectF(50, -1080, 1920, 1080)) << "row -1";

    st_MonitorInfoStru bound = placed("Main", 0, 0, 10, 10);
    bound.iBindPort = 0;
    manager->addMonitor(bound);
    records = manager->displayOutputs();
    EXPECT_EQ(records.first().name, "Main");
    EXPECT_EQ(records.first().iBindPort, 0);
    EXPECT_EQ(manager->monitorNameAt(0), "Main");
    EXPECT_TRUE(manager->monitorNameAt(1).isEmpty());
    EXPECT_EQ(manager->nextMonitorName(), manager->tr("Monitor") + "1");
    manager->addScreen(placed(manager->tr("屏幕") + "1", 0, 0, 10, 10));
    EXPECT_EQ(manager->nextScreenName(), manager->tr("屏幕") + "2");
}

TEST_F(OutputLayoutTest, OfferedOmniOutputsCarryTheDeviceNameAndIndex)
{
    const st_DisplayOutputStru plain = output1080(0, 1920);
    st_DisplayOutputStru omni = output1080(1920, 3840);
    const char name[] = "Omni";
    std::copy(name, name + 4, omni.edid.begin() + 113);
    container.outputs = {plain, omni};
    const QList<st_MonitorInfoStru> records = manager->displayOutputs();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].name, manager->tr("Monitor") + "1");
    EXPECT_EQ(records[0].omni, -1);
    EXPECT_EQ(records[1].name, "Omni");
    EXPECT_EQ(records[1].omni, 0);
    EXPECT_FLOAT_EQ(records[1].width, 3840);
}

TEST_F(OutputLayoutTest, DefaultMonitorsGoThroughTheAddCommand)
{
    CommandLog log{701, 702, 703, 704, 705};
    const st_DisplayOutputStru first = output1080(0, 1920);
    const st_DisplayOutputStru second = output1080(1920, 1920);
    container.outputs = {first};
    manager->createDefaultMonitors(true);
    EXPECT_TRUE(log.ran().isEmpty()) << "the first output never gets one";
    container.outputs = {first, second};
    manager->createDefaultMonitors(true);
    ASSERT_EQ(log.types(), QList<int>{701});
    EXPECT_EQ(log.ran().first().recordName, manager->tr("Monitor") + "1");
    EXPECT_EQ(log.ran().first().flag.toInt(), 1);
    EXPECT_FALSE(log.ran().first().guid.isEmpty());
    // The GUID of the screen it makes travels with it
    ASSERT_EQ(log.ran().first().screens.size(), 1);
    EXPECT_FALSE(log.ran().first().screens.first().toString().isEmpty());
}

class LayoutSync : public OutputLayoutTest
{
protected:
    // A project pack whose first child is the layout.
    static ZDataPack project(const ZDataPack &layout)
    {
        ZDataPack pack;
        pack.setName(QStringLiteral("Project"));
        ZDataPack monitorLayout;
        monitorLayout.setName(QStringLiteral("MonitorLayout"));
        monitorLayout.appendChild(layout);
        pack.appendChild(monitorLayout);
        return pack;
    }
    static ZDataPack element(const QString &name, const st_MonitorInfoStru &record)
    {
        ZDataPack child;
        child.setName(name);
        record.pack(child);
        return child;
    }
    CommandLog log{701, 702, 703, 704, 705};
};

TEST_F(LayoutSync, AnEqualLayoutOnlyModifiesThenOrdersTheScreens)
{
    manager->addMonitor(placed("M", 0, 0, 100, 100));
    manager->addScreen(placed("S1", 0, 0, 100, 100));
    manager->addScreen(placed("S2", 0, 0, 100, 100));
    const QStringList order{manager->screenList().at(0)->guid(), manager->screenList().at(1)->guid()};
    manager->syncLayout(project(manager->packLayout()));
    EXPECT_EQ(log.types(), (QList<int>{704, 704, 704, 705}));
    EXPECT_EQ(log.ran().last().list, (QVariantList{order.at(0), order.at(1)}));
    EXPECT_EQ(manager->holdCount(), 0);
}

TEST_F(LayoutSync, MissingScreensAreRemovedAndNewMonitorsAddedWithoutScreen)
{
    manager->addMonitor(placed("M", 0, 0, 100, 100));
    ZMonitorItem *gone = manager->addScreen(placed("gone", 0, 0, 100, 100));
    ZMonitorItem *kept = manager->addScreen(placed("kept", 0, 0, 100, 100));
    ZDataPack layout = manager->packLayout();
    layout.child(1).child(0).removeFromParent();
    const st_MonitorInfoStru added = placed("new", 200, 0, 100, 100);
    layout.child(0).appendChild(element(QStringLiteral("monitor"), added));
    const QString goneId = gone->guid();
    manager->syncLayout(project(layout));
    QList<int> types = log.types();
    EXPECT_EQ(types.count(703), 1);
    EXPECT_EQ(types.count(704), 2);
    EXPECT_EQ(types.count(701), 1);
    EXPECT_EQ(types.last(), 705);
    for (const RanCommand &command : log.ran()) {
        if (command.type == 703)
            EXPECT_EQ(command.guid, goneId);
        if (command.type == 701) {
            EXPECT_EQ(command.guid, added.guid);
            EXPECT_EQ(command.flag.toInt(), 0);
            EXPECT_EQ(command.recordName, "new");
        }
    }
    EXPECT_EQ(log.ran().last().list, QVariantList{kept->guid()});
}

TEST_F(LayoutSync, OnlyAZorvaneLayoutWithGuidsIsMerged)
{
    manager->addMonitor(placed("M", 0, 0, 100, 100));
    ZDataPack other;
    other.setName(QStringLiteral("Zeta"));
    manager->syncLayout(project(other));
    EXPECT_TRUE(log.ran().isEmpty()) << "no Zorvane layout: nothing, not even a removal";

    ZDataPack layout = manager->packLayout();
    ZDataPack nameless = element(QStringLiteral("screen"), placed("x", 0, 0, 1, 1));
    nameless.removeValue(QStringLiteral("guid"));
    layout.child(1).appendChild(nameless);
    st_MonitorInfoStru twice = placed("first", 0, 0, 1, 1);
    layout.child(1).appendChild(element(QStringLiteral("screen"), twice));
    twice.name = QStringLiteral("second");
    layout.child(1).appendChild(element(QStringLiteral("screen"), twice));
    manager->syncLayout(project(layout));
    EXPECT_EQ(log.types(), (QList<int>{704, 702, 705}));
    EXPECT_EQ(log.ran().at(1).recordName, "second") << "the later element of a GUID";
    EXPECT_EQ(log.ran().last().list, (QVariantList{twice.guid, twice.guid}));
}

} // namespace stagetest
