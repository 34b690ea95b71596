#include "base/core/zreadywait.h"

#include <QElapsedTimer>

namespace {

ZReadyWait::Waits &installed()
{
    static ZReadyWait::Waits waits;
    return waits;
}

int g_runningWaits = 0;
int g_timedOutWaits = 0;
int g_lastTimedOutRequest = 0;
QStringList g_lastTimedOutGuids;

} // namespace

bool ZReadyWait::syncRequestOnMain(int request, const QStringList &guids, int timeoutMs)
{
    const Waits &waits = installed();
    const bool ranOut = waits.onMain ? waits.onMain(request, guids, timeoutMs) : true;
    if (ranOut) {
        ++g_timedOutWaits;
        g_lastTimedOutRequest = request;
        g_lastTimedOutGuids = guids;
    }
    return ranOut;
}

bool ZReadyWait::syncRequestOnMainEmpty(int request, int timeoutMs)
{
    return syncRequestOnMain(request, QStringList(), timeoutMs);
}

bool ZReadyWait::syncRequest(int relationBits, int request, const QStringList &guids, int timeoutMs)
{
    const Waits &waits = installed();
    return waits.onHosts ? waits.onHosts(relationBits, request, guids, timeoutMs) : false;
}

bool ZReadyWait::syncRequestEmpty(int relationBits, int request, int timeoutMs)
{
    return syncRequest(relationBits, request, QStringList(), timeoutMs);
}

qint64 ZReadyWait::now()
{
    const Waits &waits = installed();
    if (waits.now)
        return waits.now();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

void ZReadyWait::install(const Waits &waits)
{
    installed() = waits;
}

int ZReadyWait::runningWaits()
{
    return g_runningWaits;
}

int ZReadyWait::timedOutWaits()
{
    return g_timedOutWaits;
}

int ZReadyWait::lastTimedOutRequest()
{
    return g_lastTimedOutRequest;
}

QStringList ZReadyWait::lastTimedOutGuids()
{
    return g_lastTimedOutGuids;
}

ZReadyWait::Running::Running()
{
    ++g_runningWaits;
}

ZReadyWait::Running::~Running()
{
    --g_runningWaits;
}
