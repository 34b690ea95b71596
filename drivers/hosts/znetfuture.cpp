#include "drivers/hosts/znetfuture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace znetfuture {
// The empty type behind the time-out marker; all its values are equal.
struct TimeoutMarker
{
    bool operator==(const TimeoutMarker &) const { return true; }
    bool operator<(const TimeoutMarker &) const { return false; }
};
} // namespace znetfuture

Q_DECLARE_METATYPE(znetfuture::TimeoutMarker)

namespace znetfuture {
QVariant makeTimeout()
{
    qRegisterMetaType<TimeoutMarker>("__Timeout");
    QMetaType::registerComparators<TimeoutMarker>();
    return QVariant::fromValue(TimeoutMarker());
}
} // namespace znetfuture

const QVariant ZNetFuture::Timeout = znetfuture::makeTimeout();

ZNetFuture::ZNetFuture(int waitTime) : m_waitTime(waitTime)
{
    // A child timer moves with the future to another thread
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this]() { timeOut(); });
    timer->start(waitTime);
}

ZNetFuture::~ZNetFuture() = default;

void ZNetFuture::setResult(const QVariant &result)
{
    bool expected = false;
    if (!m_finished.compare_exchange_strong(expected, true))
        return;
    m_result = result;
    emit finished(result);
}

void ZNetFuture::timeOut()
{
    setResult(Timeout);
}

void ZNetFuture::setCount(int count)
{
    m_count.store(count);
}

bool ZNetFuture::countDown()
{
    if (--m_count != 0)
        return false;
    setResult(QVariant(true));
    return true;
}

void ZNetFuture::waitForFinished(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!isFinished() && elapsed.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::yieldCurrentThread();
    }
}
