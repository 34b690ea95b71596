#include "crealtimesource.h"

#include <ctime>
#include <thread>

CRealTimeSource::CRealTimeSource()
{
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    m_wallBaseMs = static_cast<int64_t>(wall.tv_sec) * 1000 + wall.tv_nsec / 1000000;
    m_steadyBase = std::chrono::steady_clock::now();
}

int64_t CRealTimeSource::nowMs()
{
    const auto elapsed = std::chrono::steady_clock::now() - m_steadyBase;
    return m_wallBaseMs + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

uint32_t CRealTimeSource::tickMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec / 1000000);
    return static_cast<uint32_t>(ms);
}

void CRealTimeSource::sleepMs(int ms)
{
    if (ms <= 0)
        return;
    // nanosleep already has about 1 ms resolution here; no timer-resolution request is needed
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
