#pragma once

#include <cstdint>

// Where the engine takes its time from and how it waits: the real clocks, or a manual clock
// that tests advance (a sleep then advances the manual clock instead of waiting).
class ITimeSource
{
public:
    virtual ~ITimeSource() = default;
    // Milliseconds since 1970-01-01 UTC on a monotonic base: the wall clock is read once and
    // later times follow the monotonic counter, so steps of the system clock do not move it.
    virtual int64_t nowMs() = 0;
    // The system's millisecond counter (wraps at 2^32).
    virtual uint32_t tickMs() = 0;
    // Waits about ms milliseconds (1 ms resolution).
    virtual void sleepMs(int ms) = 0;
};
