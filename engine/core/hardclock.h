#pragma once

#include "ibaseclock.h"

// The hardware clock. This system has no hardware time source: it never has a time.
class HardClock : public IBaseClock
{
public:
    int64_t GetTime() override { return -1; }
    bool IsExternal() override { return false; }
};
