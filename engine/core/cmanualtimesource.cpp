#include "cmanualtimesource.h"

#include <thread>

CManualTimeSource::CManualTimeSource(int64_t startMs) : m_now(startMs), m_start(startMs) {}

int64_t CManualTimeSource::nowMs()
{
    return m_now.load();
}

uint32_t CManualTimeSource::tickMs()
{
    return static_cast<uint32_t>(m_now.load() - m_start);
}

void CManualTimeSource::sleepMs(int ms)
{
    if (ms > 0) {
        m_now += ms;
        m_slept += ms;
    }
    std::this_thread::yield();
}

void CManualTimeSource::advance(int64_t ms)
{
    m_now += ms;
}

void CManualTimeSource::setNow(int64_t ms)
{
    m_now.store(ms);
}
