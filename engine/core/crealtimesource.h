#pragma once

#include "itimesource.h"

#include <chrono>

// The real clocks of the machine.
class CRealTimeSource : public ITimeSource
{
public:
    CRealTimeSource();
    int64_t nowMs() override;
    uint32_t tickMs() override;
    void sleepMs(int ms) override;

private:
    int64_t m_wallBaseMs;
    std::chrono::steady_clock::time_point m_steadyBase;
};
