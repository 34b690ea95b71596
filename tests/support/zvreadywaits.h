#pragma once

#include <gtest/gtest.h>

#include "base/core/zreadywait.h"

namespace zvtest {

// Whether the waits on this host since `before` (a count of ZReadyWait::timedOutWaits) saw their
// reports: none ran out of time, or the last that ran out answers when it is asked again. On a busy
// machine a report may come after a wait's time; one that never comes runs out again.
inline ::testing::AssertionResult waitsSawTheirReports(int before, int askAgainMs = 30000)
{
    const int ranOut = ZReadyWait::timedOutWaits() - before;
    if (ranOut == 0)
        return ::testing::AssertionSuccess();
    const int request = ZReadyWait::lastTimedOutRequest();
    const QStringList guids = ZReadyWait::lastTimedOutGuids();
    if (!ZReadyWait::syncRequestOnMain(request, guids, askAgainMs))
        return ::testing::AssertionSuccess() << ranOut << " wait(s) ran out of time; the last (request " << request
                                             << ") answers now: its report came late";
    return ::testing::AssertionFailure() << ranOut << " wait(s) ran out of time; the last (request " << request
                                         << ", " << guids.join(QLatin1Char(',')).toStdString()
                                         << ") ran out again when asked for " << askAgainMs << " ms: its report never comes";
}

} // namespace zvtest
