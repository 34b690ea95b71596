#pragma once

#include <functional>

#include "base/core/zglobal.h"

// Exit status of a process that the watchdog ended.
constexpr int kExitWatchdogCode = 124;
constexpr int kExitWatchdogDelayMs = 5000;
// However long a close goes on reporting progress, the watchdog ends it after this.
constexpr int kExitWatchdogLongestMs = 120000;

using ZExitFunction = std::function<void(int code)>;

// Starts a detached thread that ends the process once the delay has passed without a report of
// reportCloseProgress (a close that goes on is not blocked; each report gives it another delay,
// up to kExitWatchdogLongestMs in all), whatever state it is in:
// it logs the block, writes the queued log entries (at most one second), and exits with
// kExitWatchdogCode. Settings need no flush: they are written through at every change.
// The terminate function replaces the immediate exit (tests).
ZV_EXPORT void startExitWatchdog(int delayMs = kExitWatchdogDelayMs, ZExitFunction terminate = ZExitFunction());

// The thread body; developTool adds the developer's "Process blocked!" report on stderr.
ZV_EXPORT void exitWatchdog(int delayMs, bool developTool, const ZExitFunction &terminate);
