#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <tuple>

#include "base/core/zglobal.h"

// Payload of message 2521: (point name, schedule, value) of a wake-up.
using ZNetWakeMessage = std::tuple<QString, double, QVariant>;

// A named synchronisation point of one operation, made on the main thread in nested order: at
// each numbered step every host running the same command meets the others before any goes on,
// and all get the value of the root host. The point takes part while it is enabled, the network
// synchronises commands of this origin and a command is executing; otherwise (and after a
// time-out, for good) a wait returns this host's own value at once.
class ZV_EXPORT ZNetPointer
{
public:
    // This host's value for a step.
    using ValueProvider = std::function<QVariant()>;

    // flag false makes a point that never takes part.
    explicit ZNetPointer(const QString &name, bool flag = true);
    ~ZNetPointer();
    ZNetPointer(const ZNetPointer &) = delete;
    ZNetPointer &operator=(const ZNetPointer &) = delete;

    QString name() const { return m_name; }
    // Enabled and not timed out, with a network to meet through.
    bool isActive() const;
    int step() const { return int(m_schedule); }
    // True while a wait meets other hosts: enabled, not timed out, a command executing and the
    // network synchronising commands of its origin. False on a host that runs alone.
    bool takesPart() const;
    // Waits at the step (-1: the next one) until every host is there, at most timeoutMs, keeping
    // the main thread's events but user input running; the agreed value, or this host's own
    // (invalid without a provider) when the point does not take part or the time ran out.
    QVariant wait(int timeoutMs, int step, const ValueProvider &value = nullptr);
    // The agreed value read as an engine clock time (an invalid value reads as 0).
    qint64 waitClock(int timeoutMs, int step, const ValueProvider &value);
    // Reports the step (-1: the next one) without waiting.
    void advance(int step);

    // The innermost live point; null when none.
    static ZNetPointer *innermost();
    // A wake-up arrived (message 2521): a live point at that name and schedule takes the value.
    static void wake(const QString &name, double schedule, const QVariant &value);

private:
    QString m_name;
    double m_schedule = -1;
    bool m_enabled = true;
    bool m_woken = true;
    QVariant m_result;
    ZNetPointer *m_next = nullptr;
};

Q_DECLARE_METATYPE(ZNetPointer *)
