#pragma once

#include <cstdint>

// A source of engine time.
class IBaseClock
{
public:
    // Current time in ms, or -1 when the clock has no time to give.
    virtual int64_t GetTime() = 0;
    // Whether the clock is driven by outside hardware; both engine clocks answer false.
    virtual bool IsExternal() = 0;
    virtual ~IBaseClock() = default;
};
