#include "drivers/devices/zdevprotocol.h"

#include <QMutexLocker>
#include <QThread>

#include "drivers/devices/zcontroldev.h"
#include "base/core/zrcconsumptiondetector.h"

ZDevProtocol::ZDevProtocol(ZControlDev *device)
    : m_device(device)
{
}

ZDevProtocol::~ZDevProtocol()
{
    // Jobs still queued for a protocol destroyed without its device's closing do nothing
    m_jobs->close();
}

bool ZDevProtocol::write(const char *data, qint64 length, const QByteArray &peer)
{
    QMutexLocker lock(&m_channelMutex);
    ZControlDev *target = m_device.load();
    return target && target->write(data, length, peer);
}

void ZDevProtocol::detachDevice()
{
    QMutexLocker lock(&m_channelMutex);
    m_device = nullptr;
}

void ZDevProtocol::setResourceMonitor(ZRcConsumptionDetector *monitor)
{
    m_monitor = monitor;
}

int ZDevProtocol::cpuLoad() const
{
    return m_monitor ? m_monitor->cpuLoad() : 0;
}

int ZDevProtocol::secondReading() const
{
    return m_monitor ? m_monitor->videoMemoryLoad() : 0;
}

int ZDevProtocol::thirdReading() const
{
    return m_monitor ? m_monitor->diskLoad() : 0;
}

int ZDevProtocol::memoryLoad() const
{
    return m_monitor ? m_monitor->memoryLoad() : 0;
}

bool ZDevProtocol::JobGate::run(const std::function<void()> &work)
{
    const Qt::HANDLE self = QThread::currentThreadId();
    if (m_holder.load() == self) {
        // A job of this thread already holds the gate
        if (!m_open.load())
            return false;
        work();
        return true;
    }
    QMutexLocker lock(&m_lock);
    if (!m_open.load())
        return false;
    m_holder = self;
    work();
    m_holder = nullptr;
    return true;
}

void ZDevProtocol::JobGate::close()
{
    if (m_holder.load() == QThread::currentThreadId()) {
        m_open = false;
        return;
    }
    QMutexLocker lock(&m_lock);
    m_open = false;
}

bool ZDevProtocol::JobGate::whileLetGo(const std::function<void()> &wait)
{
    const Qt::HANDLE self = QThread::currentThreadId();
    if (m_holder.load() != self) {
        wait();
        return m_open.load();
    }
    m_holder = nullptr;
    m_lock.unlock();
    wait();
    m_lock.lock();
    m_holder = self;
    return m_open.load();
}
