#pragma once

#include "itimesource.h"

#include <atomic>

// A clock that only moves when told to: advance() or a sleep, which moves it by the sleep's
// length and returns at once. For tests and frame-stepped runs.
class CManualTimeSource : public ITimeSource
{
public:
    explicit CManualTimeSource(int64_t startMs = 0);
    int64_t nowMs() override;
    uint32_t tickMs() override;
    void sleepMs(int ms) override;

    void advance(int64_t ms);
    void setNow(int64_t ms);
    // Total time slept through this source.
    int64_t sleptMs() const { return m_slept.load(); }

private:
    std::atomic<int64_t> m_now;
    std::atomic<int64_t> m_slept{0};
    int64_t m_start;
};
