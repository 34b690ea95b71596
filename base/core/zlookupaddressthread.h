#pragma once

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>

#include "base/core/zglobal.h"

// Looks up the local host's address by name: once when made, then every 20 seconds while running.
class ZV_EXPORT ZLookUpAddressThread : public QThread
{
    Q_OBJECT

public:
    using Resolver = std::function<QList<QHostAddress>()>;
    static constexpr int kIntervalMs = 20000;

    // Without a resolver the local host name is resolved through the system.
    explicit ZLookUpAddressThread(Resolver resolver = Resolver());
    ~ZLookUpAddressThread() override;

    // The thread ends after its current lookup; it no longer sleeps out the interval.
    void setStop(bool stop);
    bool isStopping() const { return m_stop.load(); }

    // Text of the first IPv4 address of the latest successful lookup; empty before one.
    static QString lookedUpLocalAddress();

protected:
    void run() override;

private:
    void lookUp();

    Resolver m_resolver;
    std::atomic<bool> m_stop{false};
    QMutex m_sleepMutex;
    QWaitCondition m_wake;
};
