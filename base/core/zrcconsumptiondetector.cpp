#include "base/core/zrcconsumptiondetector.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <sys/statvfs.h>

namespace zrcconsumptiondetector {
// Octal escapes of /proc/self/mounts ("\040" for a space)
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed() + 1;
}
} // namespace zrcconsumptiondetector

ZRcConsumptionDetector::Sources ZRcConsumptionDetector::Sources::system()
{
    Sources s;
    s.readProc = [](const QString &name) {
        QFile file(QStringLiteral("/proc/") + name);
        // procfs files report size 0: read until the end
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    s.diskSpace = [](const QString &mountPoint, quint64 *totalMiB, quint64 *freeMiB) {
        struct statvfs fs;
        if (::statvfs(QFile::encodeName(mountPoint).constData(), &fs) != 0)
            return false;
        *totalMiB = (quint64(fs.f_blocks) * fs.f_frsize) >> 20;
        *freeMiB = (quint64(fs.f_bavail) * fs.f_frsize) >> 20;
        return true;
    };
    s.tickMs = [] { return zrcconsumptiondetector::monotonicMs(); };
    return s;
}

ZRcConsumptionDetector::ZRcConsumptionDetector(QObject *parent) : ZRcConsumptionDetector(Sources::system(), parent) {}

ZRcConsumptionDetector::ZRcConsumptionDetector(const Sources &sources, QObject *parent)
    : QObject(parent), m_sources(sources)
{
    const Sources fallback = Sources::system();
    if (!m_sources.readProc)
        m_sources.readProc = fallback.readProc;
    if (!m_sources.diskSpace)
        m_sources.diskSpace = fallback.diskSpace;
    if (!m_sources.tickMs)
        m_sources.tickMs = fallback.tickMs;
    buildDiskRecord();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ZRcConsumptionDetector::onTimerSlot);
}

void ZRcConsumptionDetector::setCallback(const std::function<void(ZRcConsumptionInfo *)> &callback)
{
    m_callback = callback;
}

void ZRcConsumptionDetector::start(int periodMs)
{
    if (m_timer->isActive())
        m_timer->stop();
    m_timer->start(periodMs);
    m_interval = periodMs;
}

int ZRcConsumptionDetector::cpuLoad()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cpu;
}

int ZRcConsumptionDetector::videoMemoryLoad()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_videoMemory;
}

int ZRcConsumptionDetector::diskLoad()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_disk;
}

int ZRcConsumptionDetector::memoryLoad()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory;
}

bool ZRcConsumptionDetector::parseCpuTimes(const QByteArray &stat, quint64 *idle, quint64 *total)
{
    for (const QByteArray &line : stat.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty() || fields[0] != "cpu")
            continue;
        // user nice system idle iowait irq softirq steal (guest time is inside user)
        if (fields.size() < 5)
            return false;
        quint64 values[8] = {};
        for (int i = 0; i < 8 && i + 1 < fields.size(); ++i) {
            bool ok = false;
            values[i] = fields[i + 1].toULongLong(&ok);
            if (!ok)
                return false;
        }
        *idle = values[3] + values[4];
        *total = 0;
        for (quint64 v : values)
            *total += v;
        return true;
    }
    return false;
}

int ZRcConsumptionDetector::parseMemoryLoad(const QByteArray &meminfo)
{
    qint64 total = -1, available = -1, free = -1, buffers = 0, cached = 0;
    for (const QByteArray &line : meminfo.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        const qint64 kib = fields[1].toLongLong();
        if (fields[0] == "MemTotal:")
            total = kib;
        else if (fields[0] == "MemAvailable:")
            available = kib;
        else if (fields[0] == "MemFree:")
            free = kib;
        else if (fields[0] == "Buffers:")
            buffers = kib;
        else if (fields[0] == "Cached:")
            cached = kib;
    }
    if (available < 0 && free >= 0)
        available = free + buffers + cached;
    if (total <= 0 || available < 0)
        return -1;
    available = qMin(available, total);
    return int((total - available) * 100 / total);
}

QStringList ZRcConsumptionDetector::fixedDiskMounts(const QByteArray &mounts)
{
    static const QSet<QByteArray> readOnlyImages = {"squashfs", "iso9660", "udf", "erofs"};
    QStringList result;
    QSet<QByteArray> devices;
    for (const QByteArray &line : mounts.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3)
            continue;
        const QByteArray &device = fields[0];
        if (!device.startsWith("/dev/") || device.startsWith("/dev/loop") || readOnlyImages.contains(fields[2]))
            continue;
        // A device mounted in several places (bind mounts) counts once
        if (devices.contains(device))
            continue;
        devices.insert(device);
        result << zrcconsumptiondetector::unescapeMountField(fields[1]);
    }
    return result;
}

void ZRcConsumptionDetector::buildDiskRecord()
{
    for (const QString &mountPoint : fixedDiskMounts(m_sources.readProc(QStringLiteral("self/mounts")))) {
        quint64 total = 0, available = 0;
        if (!m_sources.diskSpace(mountPoint, &total, &available))
            continue;
        m_diskTotal.insert(mountPoint, total);
        m_diskUsed.insert(mountPoint, total >= available ? total - available : 0);
    }
}

int ZRcConsumptionDetector::cpuSample()
{
    const qint64 now = m_sources.tickMs();
    if (m_sampledOnce && now - m_lastSampleTick <= kCpuSampleGapMs)
        return m_average;
    quint64 idle = 0, total = 0;
    if (!parseCpuTimes(m_sources.readProc(QStringLiteral("stat")), &idle, &total))
        return m_average;
    if (!m_hasPrevious) {
        m_prevIdle = idle;
        m_prevTotal = total;
        m_hasPrevious = true;
        m_average = 0;
    } else {
        const quint64 totalDelta = total >= m_prevTotal ? total - m_prevTotal : 0;
        const quint64 idleDelta = idle >= m_prevIdle ? idle - m_prevIdle : 0;
        const int sample = totalDelta == 0 ? 0 : int((totalDelta - qMin(idleDelta, totalDelta)) * 100 / totalDelta);
        m_prevIdle = idle;
        m_prevTotal = total;
        m_ring[m_ringPos] = sample;
        m_ringPos = (m_ringPos + 1) % kCpuRingSize;
        if (m_samplesHeld < kCpuRingSize)
            ++m_samplesHeld;
        int sum = 0;
        for (int i = 0; i < m_samplesHeld; ++i)
            sum += m_ring[i];
        m_average = sum / m_samplesHeld;
    }
    m_sampledOnce = true;
    m_lastSampleTick = now;
    return m_average;
}

float ZRcConsumptionDetector::diskRatio()
{
    const qint64 now = m_sources.tickMs();
    if (m_diskComputed && now - m_diskTick < kDiskRefreshMs)
        return m_diskRatio;
    m_diskComputed = true;
    m_diskTick = now;
    quint64 totalSum = 0, usedSum = 0;
    for (auto it = m_diskTotal.constBegin(); it != m_diskTotal.constEnd(); ++it) {
        if (!m_diskUsed.contains(it.key()))
            continue;
        totalSum += it.value();
        usedSum += m_diskUsed.value(it.key());
    }
    if (totalSum == 0)
        return 0.01f;
    m_diskRatio = float(double(usedSum) / double(totalSum));
    return m_diskRatio;
}

void ZRcConsumptionDetector::onTimerSlot()
{
    const int memory = qMax(0, parseMemoryLoad(m_sources.readProc(QStringLiteral("meminfo"))));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cpu = cpuSample();
        m_memory = memory;
        m_disk = int(diskRatio() * 100);
    }
    ZRcConsumptionInfo info;
    info.memoryLoad = memory;
    info.videoMemoryLoad = 0;
    info.cpuLoad = cpuSample();
    info.diskLoad = 0;
    if (m_callback)
        m_callback(&info);
}
