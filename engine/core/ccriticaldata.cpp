#include "ccriticaldata.h"

#include <chrono>
#include <thread>

CCriticalData::~CCriticalData() = default;

bool CCriticalData::TryBeginRead()
{
    if (!m_pending.load())
        return false;
    // Announce reading, then look for a writer: with the writer's mirrored order at least one
    // of the two sees the other.
    m_reading.store(1);
    if (m_writing.load()) {
        m_reading.store(0);
        return false;
    }
    return true;
}

void CCriticalData::EndRead()
{
    m_pending.store(0);
    m_reading.store(0);
}

bool CCriticalData::BeginWrite()
{
    int32_t expected = 0;
    // Writers exclude each other
    while (!m_writing.compare_exchange_weak(expected, 1)) {
        expected = 0;
        std::this_thread::yield();
    }
    while (m_reading.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
}

void CCriticalData::EndWrite()
{
    m_pending.store(1);
    m_writing.store(0);
}
