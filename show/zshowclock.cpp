#include "zshowclock.h"

namespace zshowclock {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> installed;
    return installed;
}
} // namespace zshowclock

QDateTime ZShowClock::now()
{
    const std::function<QDateTime()> &source = zshowclock::source();
    return source ? source() : QDateTime::currentDateTime();
}

void ZShowClock::setSource(const std::function<QDateTime()> &source)
{
    zshowclock::source() = source;
}
