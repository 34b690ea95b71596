#pragma once

// A lock with explicit Lock/Unlock calls.
class LockerBase
{
public:
    // Waits without time-out.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~LockerBase() = default;
};
