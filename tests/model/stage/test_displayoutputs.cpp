#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "drivers/devices/omnicomcontroller.h"
#include "drivers/devices/omnimanager.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"

namespace stagetest {

st_DisplayOutputStru output(int left, int top, int width, int height, int unbound = 0)
{
    st_DisplayOutputStru o;
    o.left = left;
    o.top = top;
    o.right = left + width;
    o.bottom = top + height;
    o.unbound = unbound;
    o.deviceText = QStringLiteral("DISPLAY%1").arg(left);
    return o;
}

// An EDID block whose fourth descriptor carries the name.
std::array<quint8, 128> edidNamed(const char *name)
{
    std::array<quint8, 128> edid{};
    std::memcpy(edid.data() + 113, name, std::min<size_t>(std::strlen(name), 13));
    return edid;
}

TEST(DisplayOutputs, OmniOutputsAreToldByTheirEdidName)
{
    const struct
    {
        const char *text;
        int length;
        bool omni;
        QString name;
        int index;
    } cases[] = {
        {"PSOmni_2", 128, true, "PSOmni_2", 1},
        {"PSOmni_1", 128, true, "PSOmni_1", 1},
        {"PSOmni_5\nabc", 128, true, "PSOmni_5", 4},
        {"PSOmni_x", 128, true, "PSOmni_x", 1},
        {"PSOmni_", 128, true, "PSOmni_", -1},
        {"Omni", 128, true, "Omni", 0},
        {"OmniBox 7", 256, true, "Omni", 0},
        {"PSOmni_2", 127, false, "", -1},
        {"DELL U2412M", 128, false, "", -1},
        {"omni", 128, false, "", -1},
        {"", 128, false, "", -1},
    };
    for (const auto &c : cases) {
        std::array<quint8, 256> block{};
        const std::array<quint8, 128> named = edidNamed(c.text);
        std::copy(named.begin(), named.end(), block.begin());
        EXPECT_EQ(OmniManager::isOmniEdid(block.data(), c.length), c.omni) << c.text;
        EXPECT_EQ(OmniManager::omniEdidName(block.data(), c.length), c.name) << c.text;
        EXPECT_EQ(OmniManager::omniEdidIndex(block.data(), c.length), c.index) << c.text;
    }
    EXPECT_FALSE(OmniManager::isOmniEdid(nullptr, 128));
}

TEST(DisplayOutputs, AnOmniOutputTakesTheDeviceNameWithoutUsingANumber)
{
    QVector<st_DisplayOutputStru> outputs{output(0, 0, 1920, 1080), output(1920, 0, 1920, 1080),
                                          output(3840, 0, 3840, 1080), output(7680, 0, 1920, 1080)};
    outputs[2].edid = edidNamed("PSOmni_3");
    const QList<st_MonitorInfoStru> records = ZMonitorManager::defaultMonitorRecords(outputs, 4, "Monitor");
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].name, "Monitor1");
    EXPECT_EQ(records[0].omni, -1);
    EXPECT_EQ(records[1].name, "PSOmni_3") << "the device's own spelling";
    // The Omni list names the device that reports number 3 the same way
    OmniComController *omni = OmniComController::instance();
    const QString id = QStringLiteral("{omni-name-test}");
    omni->OmniDevAdd(3, 3840, 1080, id, true);
    ASSERT_NE(omni->findOmniDev(id), nullptr);
    EXPECT_EQ(records[1].name, omni->findOmniDev(id)->name);
    omni->OmniDevRemove(id);
    EXPECT_EQ(records[1].omni, 2);
    EXPECT_EQ(records[1].iBindPort, 2) << "the port counts on";
    EXPECT_EQ(records[2].name, "Monitor2");
    EXPECT_EQ(records[2].omni, -1);
}

TEST(DisplayOutputs, OutputsPerRow)
{
    const struct
    {
        QVector<int> widths;
        int perRow;
    } cases[] = {
        {{}, 1},
        {{1920}, 1},
        {{1920, 1920, 1920}, 3},
        {{1920, 1920, 1920, 1920}, 4},
        {{12000, 12000, 12000, 12000, 12000}, 5},
        {{20000, 20000, 20000, 20000, 20000}, 2},
        {{1, 16000, 16000, 16000, 18000}, 3},
        {{1, 12480, 12480, 12480, 12480}, 4},
        {{2147483647, 2147483647, 2147483647, 2147483647}, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZMonitorManager::outputsPerRow(c.widths), c.perRow) << c.widths.size();
}

TEST(DisplayOutputs, ThreeOutputsGiveTwoMonitorsOnlyTheFirstOpen)
{
    const QVector<st_DisplayOutputStru> outputs{output(0, 0, 1920, 1080), output(1920, 0, 1920, 1080),
                                               output(3840, 0, 1920, 1080)};
    const QList<st_MonitorInfoStru> records = ZMonitorManager::defaultMonitorRecords(outputs, 3, "Monitor");
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].name, "Monitor1");
    EXPECT_TRUE(pointRectEquals(records[0].position, pointRectFromRect(QRectF(0, 0, 1920, 1080))));
    EXPECT_TRUE(pointRectEquals(records[0].posInSrceenMangeDlg, records[0].position));
    EXPECT_EQ(records[0].iBindPort, 1);
    EXPECT_FALSE(records[0].bClosed);
    EXPECT_EQ(records[0].originalrect, QRect(1920, 0, 1920, 1080));
    EXPECT_EQ(records[0].address, "127.0.0.1");
    EXPECT_EQ(records[0].edid, "DISPLAY1920");
    EXPECT_EQ(records[1].name, "Monitor2");
    EXPECT_TRUE(pointRectEquals(records[1].position, pointRectFromRect(QRectF(1920, 0, 1920, 1080))));
    EXPECT_EQ(records[1].iBindPort, 2);
    EXPECT_TRUE(records[1].bClosed);
    EXPECT_FLOAT_EQ(records[1].width, 1920);
    EXPECT_FLOAT_EQ(records[1].height, 1080);
}

TEST(DisplayOutputs, OneOutputGivesNoMonitor)
{
    EXPECT_TRUE(ZMonitorManager::defaultMonitorRecords({output(0, 0, 1920, 1080)}, 1, "Monitor").isEmpty());
    EXPECT_TRUE(ZMonitorManager::defaultMonitorRecords({}, 1, "Monitor").isEmpty());
}

TEST(DisplayOutputs, UnboundOutputsKeepTheNextPortAndRowsWrap)
{
    const QVector<st_DisplayOutputStru> outputs{output(0, 0, 100, 50), output(100, 0, 100, 50, 1),
                                               output(200, 0, 100, 50), output(300, 0, 100, 50)};
    const QList<st_MonitorInfoStru> records = ZMonitorManager::defaultMonitorRecords(outputs, 2, "M");
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].iBindPort, -1);
    EXPECT_EQ(records[1].iBindPort, 2);
    EXPECT_EQ(records[2].iBindPort, 3);
    EXPECT_TRUE(pointRectEquals(records[1].position, pointRectFromRect(QRectF(100, 0, 100, 50))));
    EXPECT_TRUE(pointRectEquals(records[2].position, pointRectFromRect(QRectF(0, 50, 100, 50)))) << "second row";
    // A row count of 0 is taken as 1
    EXPECT_EQ(ZMonitorManager::defaultMonitorRecords(outputs, 0, "M").size(), 3);
}

TEST(DisplayOutputs, NextFreeNames)
{
    EXPECT_EQ(ZMonitorManager::nextFreeName("Monitor", {}), "Monitor1");
    EXPECT_EQ(ZMonitorManager::nextFreeName("Monitor", {"Monitor1", "Monitor3"}), "Monitor2");
    EXPECT_EQ(ZMonitorManager::nextFreeName("Monitor", {"Monitor 1"}), "Monitor1");
    QStringList all;
    for (int n = 1; n <= 1000; ++n)
        all << QStringLiteral("屏幕%1").arg(n);
    EXPECT_EQ(ZMonitorManager::nextFreeName("屏幕", all), "  屏幕1000");
}

TEST(DisplayOutputs, FirstScreenOfAMonitor)
{
    st_MonitorInfoStru monitor;
    monitor.width = 3840;
    monitor.height = 2160;
    monitor.angle = 90;
    monitor.position = pointRectFromRect(QRectF(10, 20, 3840, 2160));
    monitor.posInSrceenMangeDlg = pointRectFromRect(QRectF(1, 2, 3, 4));
    st_MonitorInfoStru screen;
    screen.bNameHidden = true;
    screen.name = "屏幕1";
    ZMonitorManager::screenRecordFromMonitor(monitor, screen);
    EXPECT_FLOAT_EQ(screen.width, 3840);
    EXPECT_FLOAT_EQ(screen.height, 2160);
    EXPECT_FLOAT_EQ(screen.angle, 90);
    EXPECT_FALSE(screen.bNameHidden);
    EXPECT_TRUE(pointRectEquals(screen.position, monitor.position));
    EXPECT_TRUE(pointRectEquals(screen.posInSrceenMangeDlg, monitor.position));
    EXPECT_EQ(screen.name, "屏幕1");
}

} // namespace stagetest
