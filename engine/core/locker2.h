#pragma once

#include "lockerbase.h"

#include <mutex>

// LockerBase on an operating-system mutex.
class Locker2 : public LockerBase
{
public:
    Locker2() = default;
    Locker2(const Locker2 &) = delete;
    Locker2 &operator=(const Locker2 &) = delete;

    void Lock() override;
    void Unlock() override;
    ~Locker2() override = default;

private:
    std::mutex m_mutex;
};
