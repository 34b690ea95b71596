#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <atomic>

#include "zglobal.h"

class ZControlDev;
class ZRcConsumptionDetector;

// The byte-level speaker of one kind of outside device, attached to (and owned by) a control
// device. parseData runs on the thread that received the bytes.
class ZV_EXPORT ZDevProtocol : public QObject
{
    Q_OBJECT

public:
    explicit ZDevProtocol(ZControlDev *device);
    ~ZDevProtocol() override;

    // Every received chunk with the peer it came from (empty for a serial device).
    virtual void parseData(const QByteArray &bytes, const QByteArray &peer) = 0;
    // Through the device; false when there is none (any more).
    bool write(const char *data, qint64 length, const QByteArray &peer);
    ZControlDev *device() const { return m_device.load(); }
    // Cleared by the device before it destroys the protocol.
    void detachDevice() { m_device = nullptr; }

    void setResourceMonitor(ZRcConsumptionDetector *monitor);
    // The monitor's readings in percent; 0 without a monitor.
    int cpuLoad() const;
    int secondReading() const;
    int thirdReading() const;
    int memoryLoad() const;
    // The constant of the console's reply 0/14.
    int fixedReading() const { return 38; }

private:
    std::atomic<ZControlDev *> m_device;
    QPointer<ZRcConsumptionDetector> m_monitor;
};
