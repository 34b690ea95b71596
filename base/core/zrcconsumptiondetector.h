#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <functional>
#include <mutex>

#include "base/core/zglobal.h"

class QTimer;

// The figures handed to the detector's callback, whole percentages.
struct ZV_EXPORT ZRcConsumptionInfo
{
    int memoryLoad = 0;
    // Always 0: no video-memory figure is measured
    int videoMemoryLoad = 0;
    int cpuLoad = 0;
    // Always 0 here; the disk figure is kept for diskLoad()
    int diskLoad = 0;
};

// Measures processor, memory and disk load (procfs and statvfs) on a timer, hands the figures to
// a callback and keeps the newest ones for readers on any thread.
class ZV_EXPORT ZRcConsumptionDetector : public QObject
{
    Q_OBJECT

public:
    // Where the figures come from; tests put in their own.
    struct Sources
    {
        // Text of a procfs file by name ("stat", "meminfo", "self/mounts"); empty when unreadable.
        std::function<QByteArray(const QString &name)> readProc;
        // Total and caller-available MiB of the file system mounted at a path; false when unknown.
        std::function<bool(const QString &mountPoint, quint64 *totalMiB, quint64 *freeMiB)> diskSpace;
        // Monotonic milliseconds.
        std::function<qint64()> tickMs;

        static Sources system();
    };

    explicit ZRcConsumptionDetector(QObject *parent = nullptr);
    explicit ZRcConsumptionDetector(const Sources &sources, QObject *parent = nullptr);

    void setCallback(const std::function<void(ZRcConsumptionInfo *)> &callback);
    // (Re)starts the timer with the period in milliseconds.
    void start(int periodMs);

    int cpuLoad();
    int videoMemoryLoad();
    int diskLoad();
    int memoryLoad();

    int interval() const { return m_interval; }
    const QTimer *timer() const { return m_timer; }
    // Mount points of the disk record, with their total and used MiB.
    QMap<QString, quint64> diskTotals() const { return m_diskTotal; }
    QMap<QString, quint64> diskUsed() const { return m_diskUsed; }

    // Busy and total jiffies of all processors from /proc/stat; false when the text has none.
    static bool parseCpuTimes(const QByteArray &stat, quint64 *idle, quint64 *total);
    // Used share of physical memory from /proc/meminfo in percent; -1 when unknown.
    static int parseMemoryLoad(const QByteArray &meminfo);
    // Mount points of block-device file systems from /proc/self/mounts, one per device.
    static QStringList fixedDiskMounts(const QByteArray &mounts);

    static constexpr int kCpuSampleGapMs = 200;
    static constexpr int kCpuRingSize = 5;
    static constexpr int kDiskRefreshMs = 60000;

public slots:
    void onTimerSlot();

private:
    int cpuSample();
    float diskRatio();
    void buildDiskRecord();

    QTimer *m_timer = nullptr;
    std::function<void(ZRcConsumptionInfo *)> m_callback;
    int m_interval = 0;
    Sources m_sources;

    // Processor sampler: moving average of the last five interval loads
    quint64 m_prevIdle = 0;
    quint64 m_prevTotal = 0;
    bool m_hasPrevious = false;
    bool m_sampledOnce = false;
    qint64 m_lastSampleTick = 0;
    int m_samplesHeld = 0;
    int m_ringPos = 0;
    int m_average = 0;
    int m_ring[kCpuRingSize] = {};

    int m_cpu = 0;
    int m_videoMemory = 0;
    int m_memory = 0;
    int m_disk = 0;

    QMap<QString, quint64> m_diskTotal;
    QMap<QString, quint64> m_diskUsed;
    float m_diskRatio = 0.0f;
    bool m_diskComputed = false;
    qint64 m_diskTick = 0;

    std::mutex m_mutex;
};
