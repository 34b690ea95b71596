#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

#include "base/core/zglobal.h"

class ZControlDev;
class ZRcConsumptionDetector;

// The byte-level speaker of one kind of outside device, attached to (and owned by) a control
// device. parseData runs on the thread that received the bytes.
class ZV_EXPORT ZDevProtocol : public QObject
{
    Q_OBJECT

public:
    // The protocol's work handed to another thread (a console's frames on the main thread) runs
    // through the gate: only while the protocol is attached, and the device's closing of the
    // gate waits for a running job, so no job meets a protocol or device that is going.
    class ZV_EXPORT JobGate
    {
    public:
        // Runs the work unless the gate is closed; false when it did not run.
        bool run(const std::function<void()> &work);
        void close();
        // Runs a wait (a nested event loop) with the gate let go when this thread's job holds
        // it; true when the gate is still open afterwards.
        bool whileLetGo(const std::function<void()> &wait);

    private:
        QMutex m_lock;
        std::atomic<bool> m_open{true};
        std::atomic<Qt::HANDLE> m_holder{nullptr};
    };

    explicit ZDevProtocol(ZControlDev *device);
    ~ZDevProtocol() override;

    // Every received chunk with the peer it came from (empty for a serial device).
    virtual void parseData(const QByteArray &bytes, const QByteArray &peer) = 0;
    // Through the device; false when there is none (any more). Replies of any thread and the
    // closing of the channel never meet.
    bool write(const char *data, qint64 length, const QByteArray &peer);
    ZControlDev *device() const { return m_device.load(); }
    // Closes the reply channel: waits for a write in progress, later writes do nothing. The
    // device closes it before it lets its port go.
    void detachDevice();
    // Ends the protocol's own work (a page thread) before the device lets its port go.
    virtual void stop() {}
    const std::shared_ptr<JobGate> &jobGate() const { return m_jobs; }

    void setResourceMonitor(ZRcConsumptionDetector *monitor);
    // The monitor's readings in percent; 0 without a monitor.
    int cpuLoad() const;
    int secondReading() const;
    int thirdReading() const;
    int memoryLoad() const;
    // The constant of the console's reply 0/14.
    int fixedReading() const { return 38; }

private:
    std::shared_ptr<JobGate> m_jobs = std::make_shared<JobGate>();
    QMutex m_channelMutex;
    std::atomic<ZControlDev *> m_device;
    QPointer<ZRcConsumptionDetector> m_monitor;
};
