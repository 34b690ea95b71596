#include "base/common/zthreadinvoke.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>

namespace zthreadinvoke {
constexpr int retryIntervalMs = 100;

struct RetryClock
{
    QMutex mutex;
    std::function<qint64()> now;
};

RetryClock &retryClock()
{
    static RetryClock clock;
    return clock;
}

qint64 retryNow()
{
    RetryClock &clock = retryClock();
    std::function<qint64()> now;
    {
        QMutexLocker lock(&clock.mutex);
        now = clock.now;
    }
    if (now)
        return now();
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
}

struct Retry
{
    QObject *context = nullptr;
    bool unlimited = false;
    qint64 deadline = 0;
    std::function<bool(bool)> check;
};

void armRetry(const QSharedPointer<Retry> &retry)
{
    QTimer::singleShot(retryIntervalMs, Qt::CoarseTimer, retry->context, [retry]() {
        // An unlimited deadline has no remaining time to speak of: it counts as passed.
        const bool timedOut = retry->unlimited || retry->deadline - retryNow() < 1;
        if (retry->check(timedOut) || timedOut)
            return;
        armRetry(retry);
    });
}
} // namespace zthreadinvoke

bool invokeOnThread(QObject *context, std::function<void()> fn)
{
    if (!context)
        return false;
    return QMetaObject::invokeMethod(context, std::move(fn), Qt::AutoConnection);
}

void retryUntil(qint64 deadlineMs, QObject *context, std::function<bool(bool timedOut)> check)
{
    if (!context || !check)
        return;
    auto retry = QSharedPointer<zthreadinvoke::Retry>::create();
    retry->context = context;
    retry->unlimited = deadlineMs < 0;
    retry->deadline = zthreadinvoke::retryNow() + qMax<qint64>(deadlineMs, 0);
    retry->check = std::move(check);
    // The timer is armed from context's thread, which has the event loop that fires it.
    invokeOnThread(context, [retry]() { zthreadinvoke::armRetry(retry); });
}

void setRetryClock(std::function<qint64()> nowMs)
{
    zthreadinvoke::RetryClock &clock = zthreadinvoke::retryClock();
    QMutexLocker lock(&clock.mutex);
    clock.now = std::move(nowMs);
}
