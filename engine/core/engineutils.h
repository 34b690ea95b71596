#pragma once

#include "reelboxtypes.h"

#include <cstdint>
#include <functional>

// Small helpers shared by the engine's objects.
namespace EngineUtils {
// The printed name of a play state ("Ready" ... "Closed"); "Unknown" for other values.
const char16_t *playerStateName(int32_t state);
// System time (UTC) in microseconds since 1970-01-01.
int64_t utcMicroseconds();
// Sleeps through the engine's time source (1 ms resolution).
void preciseSleep(int ms);
// Waits from the clock time now (ms) until clock() reads due: first wait(us) for all but the last
// millisecond, then in steps of stepUs until the clock turns, so the wait ends on the tick rather
// than up to a millisecond after it. wait answers true when something cut it short. Ends at once
// when the clock goes backwards, and after at most two milliseconds of steps when it stands
// still. Answers whether the wait was cut short. Caller's thread.
bool waitForTick(int64_t due, int64_t now, const std::function<int64_t()> &clock,
                 const std::function<bool(int64_t us)> &wait, int64_t stepUs);
// A TCP port the system considers free (bind to port 0 and read it back); -1 on failure.
int freeTcpPort();
} // namespace EngineUtils
