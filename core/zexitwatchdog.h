#pragma once

#include <functional>

#include "zglobal.h"

// Exit status of a process that the watchdog ended.
constexpr int kExitWatchdogCode = 124;
constexpr int kExitWatchdogDelayMs = 5000;

using ZExitFunction = std::function<void(int code)>;

// Starts a detached thread that ends the process after the delay, whatever state it is in:
// it logs the block, writes the queued log entries (at most one second), and exits with
// kExitWatchdogCode. Settings need no flush: they are written through at every change.
// The terminate function replaces the immediate exit (tests).
ZV_EXPORT void startExitWatchdog(int delayMs = kExitWatchdogDelayMs, ZExitFunction terminate = ZExitFunction());

// The thread body; developTool adds the developer's "Process blocked!" report on stderr.
ZV_EXPORT void exitWatchdog(int delayMs, bool developTool, const ZExitFunction &terminate);
