#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "zglobal.h"

// A named distributed sync point of one operation: every host of the group reaches each numbered
// step before any goes on. While this host synchronises with no other host the point is inactive:
// waits return this host's own value at once.
class ZV_EXPORT ZNetPointer
{
public:
    // This host's value for a step.
    using ValueProvider = std::function<QVariant()>;
    // Told of every step reached (name, step); tests and traces listen.
    using Observer = std::function<void(const QString &, int)>;
    // The network's agreement for a step (name, step, time-out ms, in: own value, out: agreed
    // value); false when the time ran out.
    using AgreementService = std::function<bool(const QString &, int, int, QVariant &)>;

    ZNetPointer(const QString &name, bool flag = true);
    ~ZNetPointer();
    ZNetPointer(const ZNetPointer &) = delete;
    ZNetPointer &operator=(const ZNetPointer &) = delete;

    QString name() const { return m_name; }
    // Enabled, not timed out, and a network agreement service is loaded.
    bool isActive() const;
    int step() const { return m_step; }
    // The value agreed for the step; this host's own value (from the provider, invalid without
    // one) when the point is inactive or the time ran out. Main thread.
    QVariant wait(int timeoutMs, int step, const ValueProvider &value = nullptr);
    // The agreed value read as an engine clock time (an invalid value reads as 0).
    qint64 waitClock(int timeoutMs, int step, const ValueProvider &value);
    // Moves the schedule to the step without waiting.
    void advance(int step);

    static void setObserver(const Observer &observer);
    // Without a service every point is inactive. A point agrees only while the command manager
    // runs a command; after a time-out it stays inactive for the rest of its life.
    static void setAgreementService(const AgreementService &service);

private:
    QString m_name;
    bool m_active = false;
    int m_step = 0;
};

Q_DECLARE_METATYPE(ZNetPointer *)
