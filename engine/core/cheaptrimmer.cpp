#include "cheaptrimmer.h"

#include <malloc.h>
#include <sched.h>

CHeapTrimmer::CHeapTrimmer(std::chrono::milliseconds period) : m_period(period) {}

CHeapTrimmer::~CHeapTrimmer()
{
    end();
}

bool CHeapTrimmer::begin()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = false;
    }
    return start("HeapTrimmer");
}

void CHeapTrimmer::end()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    wait();
}

int CHeapTrimmer::ThreadProc()
{
    // Idle priority: the walk over the heaps never takes time from a frame or the sound
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_wake.wait_for(lock, m_period, [this] { return m_stopping; })) {
        lock.unlock();
        malloc_trim(0);
        ++m_trims;
        lock.lock();
    }
    return 0;
}
