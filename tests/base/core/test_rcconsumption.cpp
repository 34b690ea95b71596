#include <gtest/gtest.h>

#include <QMap>
#include <QTest>
#include <QTimer>
#include <memory>

#include "base/core/zrcconsumptiondetector.h"
#include "zvtestenv.h"

class RcConsumptionTest : public ::testing::Test
{
protected:
    ZRcConsumptionDetector::Sources fakeSources()
    {
        ZRcConsumptionDetector::Sources s;
        s.readProc = [this](const QString &name) { return proc.value(name); };
        s.diskSpace = [this](const QString &mount, quint64 *total, quint64 *free) {
            if (!disks.contains(mount))
                return false;
            *total = disks[mount].first;
            *free = disks[mount].second;
            return true;
        };
        s.tickMs = [this] { return tick; };
        return s;
    }
    // Advances the processor counters by one interval with the given busy share.
    void advanceCpu(quint64 busy, quint64 idle)
    {
        user += busy;
        idleTime += idle;
        proc[QStringLiteral("stat")] = QStringLiteral("cpu  %1 0 0 %2 0 0 0 0 0 0\ncpu0 1 2 3 4\nintr 5\n")
                                           .arg(user)
                                           .arg(idleTime)
                                           .toLatin1();
    }

    QMap<QString, QByteArray> proc{
        {QStringLiteral("meminfo"), "MemTotal:       16000000 kB\nMemFree:  1000 kB\nMemAvailable:    4000000 kB\n"},
        {QStringLiteral("self/mounts"), "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/show\\040disk ext4 rw 0 0\n"
                                        "tmpfs /run tmpfs rw 0 0\n/dev/sda1 /srv/bind ext4 rw 0 0\n"}};
    QMap<QString, QPair<quint64, quint64>> disks{
        {QStringLiteral("/"), {102400, 61440}},            // 100 GiB, 40 % used
        {QStringLiteral("/media/show disk"), {102400, 40960}}, // 100 GiB, 60 % used
    };
    qint64 tick = 1000;
    quint64 user = 1000;
    quint64 idleTime = 1000;
};

TEST_F(RcConsumptionTest, ProcessorLoadIsTheMovingAverageOfTheLastFiveIntervals)
{
    advanceCpu(0, 0);
    ZRcConsumptionDetector detector(fakeSources());
    QList<ZRcConsumptionInfo> reports;
    detector.setCallback([&](ZRcConsumptionInfo *info) { reports << *info; });

    detector.onTimerSlot();
    EXPECT_EQ(detector.cpuLoad(), 0) << "the first measurement has nothing to compare with";

    const int loads[] = {10, 20, 30, 40, 50, 90, 100};
    int expected[] = {10, 15, 20, 25, 30, 46, 62};
    for (int i = 0; i < 7; ++i) {
        tick += 1000;
        advanceCpu(loads[i], 100 - loads[i]);
        detector.onTimerSlot();
        EXPECT_EQ(detector.cpuLoad(), expected[i]) << i;
        EXPECT_EQ(reports.last().cpuLoad, expected[i]) << "the callback sees the same figure";
    }

    // Within 200 ms of the last sample nothing is read again
    tick += 150;
    advanceCpu(0, 100);
    detector.onTimerSlot();
    EXPECT_EQ(detector.cpuLoad(), 62);
    // Past the gap the idle interval enters the ring: 50 90 100 and 40 stay, 0 replaces 30
    tick += 51;
    detector.onTimerSlot();
    EXPECT_EQ(detector.cpuLoad(), (40 + 50 + 90 + 100 + 0) / 5);
}

TEST_F(RcConsumptionTest, CallbackCarriesMemoryAndZeroesWhileReadersGetTheDiskFigure)
{
    advanceCpu(0, 0);
    ZRcConsumptionDetector detector(fakeSources());
    ZRcConsumptionInfo seen;
    seen.diskLoad = -1;
    seen.videoMemoryLoad = -1;
    int calls = 0;
    detector.setCallback([&](ZRcConsumptionInfo *info) {
        seen = *info;
        ++calls;
    });
    detector.onTimerSlot();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(seen.memoryLoad, 75);
    EXPECT_EQ(seen.videoMemoryLoad, 0);
    EXPECT_EQ(seen.diskLoad, 0);
    EXPECT_EQ(detector.memoryLoad(), 75);
    EXPECT_EQ(detector.videoMemoryLoad(), 0);
    // Two 100 GiB disks, 40 % and 60 % used; the bind mount and tmpfs do not count
    EXPECT_EQ(detector.diskTotals().keys(), (QStringList{QStringLiteral("/"), QStringLiteral("/media/show disk")}));
    EXPECT_EQ(detector.diskLoad(), 50);
}

TEST_F(RcConsumptionTest, DiskFigureIsComputedOncePerMinute)
{
    proc[QStringLiteral("self/mounts")] = "overlay / overlay rw 0 0\n";
    ZRcConsumptionDetector detector(fakeSources());
    detector.onTimerSlot();
    EXPECT_EQ(detector.diskLoad(), 1) << "no fixed disk: 0.01";
    tick += 59999;
    detector.onTimerSlot();
    EXPECT_EQ(detector.diskLoad(), 0) << "the stored ratio within the minute";
    tick += 1;
    detector.onTimerSlot();
    EXPECT_EQ(detector.diskLoad(), 1);
}

TEST_F(RcConsumptionTest, ProcfsTextsAreParsedDefensively)
{
    quint64 idle = 0, total = 0;
    EXPECT_TRUE(ZRcConsumptionDetector::parseCpuTimes("cpu  10 20 30 40 50 60 70 80 90 100\n", &idle, &total));
    EXPECT_EQ(idle, 90u);
    EXPECT_EQ(total, 360u);
    EXPECT_FALSE(ZRcConsumptionDetector::parseCpuTimes("", &idle, &total));
    EXPECT_FALSE(ZRcConsumptionDetector::parseCpuTimes("cpu0 1 2 3 4\n", &idle, &total));
    EXPECT_FALSE(ZRcConsumptionDetector::parseCpuTimes("cpu x y z w\n", &idle, &total));

    EXPECT_EQ(ZRcConsumptionDetector::parseMemoryLoad("MemTotal: 1000 kB\nMemAvailable: 250 kB\n"), 75);
    EXPECT_EQ(ZRcConsumptionDetector::parseMemoryLoad("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 100 kB\nCached: 300 kB\n"), 50);
    EXPECT_EQ(ZRcConsumptionDetector::parseMemoryLoad("garbage"), -1);
    EXPECT_EQ(ZRcConsumptionDetector::parseMemoryLoad("MemTotal: 0 kB\nMemAvailable: 0 kB\n"), -1);

    EXPECT_EQ(ZRcConsumptionDetector::fixedDiskMounts("/dev/sda1 / ext4 rw 0 0\n/dev/loop0 /snap/a squashfs ro 0 0\n"
                                                      "/dev/sr0 /media/cd iso9660 ro 0 0\nproc /proc proc rw 0 0\n"
                                                      "/dev/nvme0n1p2 /data xfs rw 0 0\nbroken\n"),
              (QStringList{QStringLiteral("/"), QStringLiteral("/data")}));

    // Nothing readable at all: zeros, no crash
    proc.clear();
    ZRcConsumptionDetector detector(fakeSources());
    detector.onTimerSlot();
    EXPECT_EQ(detector.cpuLoad(), 0);
    EXPECT_EQ(detector.memoryLoad(), 0);
}

TEST(RcConsumptionSystem, MeasuresThisMachineOnItsTimer)
{
    ZRcConsumptionDetector detector;
    int calls = 0;
    ZRcConsumptionInfo last;
    detector.setCallback([&](ZRcConsumptionInfo *info) {
        last = *info;
        ++calls;
    });
    detector.start(1000);
    EXPECT_TRUE(detector.timer()->isActive());
    EXPECT_EQ(detector.interval(), 1000);
    detector.start(20);
    EXPECT_EQ(detector.timer()->interval(), 20);
    EXPECT_EQ(detector.interval(), 20);
    ASSERT_TRUE(zvtest::waitUntil([&] { return calls >= 3; }, 5000));
    EXPECT_GT(last.memoryLoad, 0);
    EXPECT_LE(last.memoryLoad, 100);
    EXPECT_GE(detector.cpuLoad(), 0);
    EXPECT_LE(detector.cpuLoad(), 100);
    EXPECT_GE(detector.diskLoad(), 0);
    EXPECT_LE(detector.diskLoad(), 100);
}
