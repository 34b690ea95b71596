// Monitor and screen items: records, binding, locking, dark compensation and the NDI setting, on
// the recording engine.

#include <gtest/gtest.h>

#include "recordingengine.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreenitem.h"
#include "base/core/zshowengine.h"

namespace stagetest {

class MonitorItems : public ::testing::Test
{
protected:
    void SetUp() override { ZShowEngine::setPlayer(&engine); }
    void TearDown() override { ZShowEngine::setPlayer(nullptr); }

    // An output rect (mode 4) owned by the item.
    ZRenderRectBase *outputRect(ZMonitorItem *item)
    {
        st_RenderRectInfo info;
        info.owner = item;
        info.mode = 4;
        info.dstRect = pointRectFromRect(QRectF(0, 0, 100, 100));
        return ZRenderRectManager::instance()->addRenderRect(info);
    }

    recording::Log log;
    recording::Engine engine{&log};
};

TEST_F(MonitorItems, ConstructionRegistersAndNamesTheRecord)
{
    const QString id = "{6C1D0000-0000-4000-8000-000000000001}";
    std::unique_ptr<ZMonitorItem> monitor(MonitorAllocator(id));
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(id), monitor.get());
    EXPECT_EQ(monitor->getInfo().guid, id);
    EXPECT_EQ(monitor->transform(), ScreenTransformProjection);
    EXPECT_FALSE(monitor->isScreen());
    ZScreenItem screen("{6C1D0000-0000-4000-8000-000000000002}");
    EXPECT_EQ(screen.transform(), ScreenTransformNone);
    EXPECT_TRUE(screen.isScreen());
    EXPECT_EQ(monitor->getId(), 1);
}

TEST_F(MonitorItems, RecordAccessors)
{
    ZMonitorItem monitor("{6C1D0000-0000-4000-8000-000000000003}");
    monitor.getInfo().width = 1919.7f;
    monitor.setHeight(1080);
    EXPECT_EQ(monitor.getRealSize(), QSize(1919, 1080));
    EXPECT_FALSE(monitor.isBindPort());
    monitor.setBindPort(2);
    EXPECT_TRUE(monitor.isBindPort());
    EXPECT_EQ(monitor.getBindPort(), 2);
    EXPECT_FALSE(monitor.isOmni());
    monitor.getInfo().omni = 0;
    EXPECT_TRUE(monitor.isOmni());
    for (const auto &c : {std::make_pair("", false), std::make_pair("127.0.0.1", false),
                          std::make_pair("10.0.0.7", true)}) {
        monitor.getInfo().address = c.first;
        EXPECT_EQ(monitor.isRemote(), c.second) << c.first;
    }
    ZDataPack pack;
    monitor.packdata(pack);
    EXPECT_EQ(pack.value("iBindPort").toInt(), 2);
    EXPECT_EQ(pack.value("guid").toString(), monitor.guid());
}

TEST_F(MonitorItems, LockingTouchesTheFirstRectOnlyOnAChange)
{
    ZMonitorItem monitor("{6C1D0000-0000-4000-8000-000000000004}");
    ZRenderRectBase *rect = outputRect(&monitor);
    ASSERT_TRUE(rect);
    monitor.setLocked(false);
    EXPECT_FALSE(rect->isLocked());
    monitor.setLocked(true);
    EXPECT_TRUE(monitor.isLocked());
    EXPECT_TRUE(rect->isLocked());
    rect->setLocked(false, true);
    monitor.setLocked(true);
    EXPECT_FALSE(rect->isLocked()) << "an unchanged value leaves the rect alone";
}

TEST_F(MonitorItems, DarkCompensationColours)
{
    ZScreenItem screen("{6C1D0000-0000-4000-8000-000000000005}");
    ZRenderRectBase *rect = outputRect(&screen);
    ASSERT_TRUE(rect);
    const struct
    {
        int level;
        bool on;
        quint32 colour;
    } cases[] = {{0, false, 0xFF000000u}, {100, true, 0xFFFFFFFFu}, {40, true, 0xFF666666u}};
    for (const auto &c : cases) {
        st_MonitorInfoStru info = screen.getInfo();
        info.darkCompensate = c.level;
        info.transform = ScreenTransformNone;
        log.clear();
        screen.setInfo(info);
        EXPECT_EQ(screen.getInfo().darkCompensate, c.level);
        const QString expected = QStringLiteral("SetDarkCompensate(%1,%2)").arg(c.on ? 1 : 0).arg(qint64(c.colour));
        EXPECT_TRUE(log.calls.join(' ').contains(expected)) << c.level << log.calls.join(' ').toStdString();
    }
}

TEST_F(MonitorItems, NdiSourceNames)
{
    EXPECT_EQ(ZMonitorItem::ndiSourceName("LED1", "10.0.0.5"), "LED1(10.0.0.5)");
    EXPECT_EQ(ZMonitorItem::ndiSourceName("Main", QString()), "Main()");
}

TEST_F(MonitorItems, NdiSettings)
{
    ZMonitorItem monitor("{6C1D0000-0000-4000-8000-000000000006}");
    const st_MonitorNDIConfig own = monitor.getInfo().ndiConfig();
    log.clear();
    EXPECT_TRUE(monitor.updateNDISetting(own, false));
    EXPECT_TRUE(log.calls.isEmpty()) << "an equal unforced update does nothing";

    // The recording engine makes no NDI output: on is refused, the setting is kept
    EXPECT_FALSE(monitor.updateNDISetting({true, 640, 360, 30}, false));
    EXPECT_EQ(log.count("engine.CreateNdiOutput()"), 1) << log.calls.join(' ').toStdString();
    EXPECT_EQ(monitor.getInfo().ndiConfig(), (st_MonitorNDIConfig{true, 640, 360, 30}));

    log.clear();
    for (const st_MonitorNDIConfig &bad : {st_MonitorNDIConfig{true, 0, 360, 30}, st_MonitorNDIConfig{true, 640, -1, 30},
                                           st_MonitorNDIConfig{true, 640, 360, 0}})
        EXPECT_FALSE(monitor.updateNDISetting(bad, true));
    EXPECT_EQ(log.count("engine.CreateNdiOutput()"), 0) << "nothing started for an unusable size or rate";
    EXPECT_TRUE(monitor.updateNDISetting({false, 640, 360, 30}, true));
}

TEST_F(MonitorItems, NdiInputsWithoutAreaAreSkippedAndCutTo32)
{
    QVector<ZMonitorItem::NdiInput> inputs;
    auto *object = reinterpret_cast<IZorvaneRenderObject *>(0x1000);
    inputs.append({object, PointRect{}, PointRect{}});
    for (int i = 0; i < 40; ++i)
        inputs.append({object, PointRect{}, pointRectFromRect(QRectF(i, 0, 10, 10))});
    const QVector<ZMonitorItem::NdiInput> usable = ZMonitorItem::usableNdiInputs(inputs);
    ASSERT_EQ(usable.size(), 32);
    EXPECT_TRUE(pointRectEquals(usable.first().destination, pointRectFromRect(QRectF(0, 0, 10, 10))));
}

} // namespace stagetest
