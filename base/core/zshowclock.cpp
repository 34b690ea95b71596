#include "base/core/zshowclock.h"

#include <QMutex>
#include <QMutexLocker>

namespace zshowclock {
QMutex &lock()
{
    static QMutex guard;
    return guard;
}

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> installed;
    return installed;
}
} // namespace zshowclock

QDateTime ZShowClock::now()
{
    std::function<QDateTime()> source;
    {
        QMutexLocker guard(&zshowclock::lock());
        source = zshowclock::source();
    }
    return source ? source() : QDateTime::currentDateTime();
}

void ZShowClock::setSource(const std::function<QDateTime()> &source)
{
    QMutexLocker guard(&zshowclock::lock());
    zshowclock::source() = source;
}
