#pragma once

#include <QObject>
#include <QVariant>
#include <atomic>

#include "base/core/zglobal.h"

// The pending result of a request to peers. Finishes once: by setResult, by the last countDown
// (with true) or by its own wait-time timer (with Timeout). Lives on the thread it was made on or
// moved to; finished reaches receivers on other threads queued.
class ZV_EXPORT ZNetFuture : public QObject
{
    Q_OBJECT

public:
    // The time-out marker: equal to every QVariant of its own type, unequal to any other value.
    static const QVariant Timeout;

    explicit ZNetFuture(int waitTime = 30000);
    ~ZNetFuture() override;

    // First call wins: stores the value and emits finished; later calls are ignored.
    void setResult(const QVariant &result);
    // Number of positive answers still expected by countDown.
    void setCount(int count);
    // One answer counted; true when this one made the count exactly 0 (the future then finishes
    // with true unless it had finished already).
    bool countDown();
    QVariant result() const { return m_result; }
    bool isFinished() const { return m_finished.load(); }
    int waitTime() const { return m_waitTime; }
    // Keeps the calling thread's events (without user input) running until finished or ms passed.
    void waitForFinished(int ms);

signals:
    void finished(QVariant result);

private:
    void timeOut();

    int m_waitTime = 30000;
    QVariant m_result;
    std::atomic<int> m_count{-1};
    std::atomic<bool> m_finished{false};
};
