#pragma once

#include "ibaseclock.h"

#include <cstdint>
#include <mutex>
#include <string>

// The network clock: milliseconds since 1970 UTC on the engine's monotonic time base, corrected
// by the offset to a master host. Stand-alone (initial) it runs on the local time base alone.
class PTPClock : public IBaseClock
{
public:
    PTPClock() = default;
    ~PTPClock() override = default;

    int64_t GetTime() override;
    bool IsExternal() override { return false; }

    // Master: true. Slave: a measured offset exists. Stand-alone: false.
    bool IsSynced();
    void SetServer(const char *address, int32_t port);
    // 0 master, 1 slave, other values stand-alone.
    void SetRunMode(int32_t mode, const char *address, int32_t port);
    // The pending jump of the clock (ms), taken once.
    int64_t TakeClockJump();
    // Appends the "ClockMode" lines of the status dump.
    void PrintStatus(std::u16string &text);

    int32_t mode();

private:
    std::mutex m_lock;
    int32_t m_mode = -1;
    std::string m_address;
    int32_t m_port = 0;
    int64_t m_pendingJump = 0;
    int64_t m_offsetNs = 0;
    int32_t m_lastError = 0;
    bool m_haveSample = false;
};
