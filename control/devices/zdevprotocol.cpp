#include "zdevprotocol.h"

#include "zcontroldev.h"
#include "zrcconsumptiondetector.h"

ZDevProtocol::ZDevProtocol(ZControlDev *device)
    : m_device(device)
{
}

ZDevProtocol::~ZDevProtocol() = default;

bool ZDevProtocol::write(const char *data, qint64 length, const QByteArray &peer)
{
    ZControlDev *target = m_device.load();
    return target && target->write(data, length, peer);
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
