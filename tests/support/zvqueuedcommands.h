#pragma once

#include "base/core/zcommandmanager.h"
#include "actions/user/zusercallerimpl.h"
#include "zvtestenv.h"

namespace zvtest {

// Runs the event loop until every command the operator's action queued has run, and the user
// layer's pre-plan openings with their switches; false when some work is left after the time.
inline bool runQueuedCommands(int timeoutMs = 10000)
{
    return waitUntil(
        [] {
            ZUserCallerImpl *user = ZUserCallerImpl::instance();
            return ZCMD::pendingCommands().isEmpty() && !ZCMD::ZCommandManager::instance()->isExecuting()
                   && user->pendingPreplanTasks() == 0 && !user->isPreplanTaskRunning();
        },
        timeoutMs);
}

} // namespace zvtest
