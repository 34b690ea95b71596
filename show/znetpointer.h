#pragma once

#include <QString>
#include <functional>

#include "zglobal.h"

// A named distributed sync point of one operation: every host of the group reaches each numbered
// step before any goes on. While this host synchronises with no other host the point is inactive:
// waits return this host's own value at once.
class ZV_EXPORT ZNetPointer
{
public:
    using ValueProvider = std::function<qint64()>;
    // Told of every step reached (name, step); tests and traces listen.
    using Observer = std::function<void(const QString &, int)>;

    ZNetPointer(const QString &name, bool flag = true);
    ~ZNetPointer();
    ZNetPointer(const ZNetPointer &) = delete;
    ZNetPointer &operator=(const ZNetPointer &) = delete;

    QString name() const { return m_name; }
    bool isActive() const { return m_active; }
    int step() const { return m_step; }
    // The value agreed for the step; this host's own value (from the provider, 0 without one)
    // when the point is inactive or the time ran out.
    qint64 wait(int timeoutMs, int step, const ValueProvider &value = nullptr);
    // Moves the schedule to the step without waiting.
    void advance(int step);

    static void setObserver(const Observer &observer);

private:
    QString m_name;
    bool m_active = false;
    int m_step = 0;
};
