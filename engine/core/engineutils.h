#pragma once

#include "reelboxtypes.h"

#include <cstdint>

// Small helpers shared by the engine's objects.
namespace EngineUtils {
// The printed name of a play state ("Ready" ... "Closed"); "Unknown" for other values.
const char16_t *playerStateName(int32_t state);
// System time (UTC) in microseconds since 1970-01-01.
int64_t utcMicroseconds();
// Sleeps through the engine's time source (1 ms resolution).
void preciseSleep(int ms);
// A TCP port the system considers free (bind to port 0 and read it back); -1 on failure.
int freeTcpPort();
} // namespace EngineUtils
