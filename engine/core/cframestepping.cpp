#include "cframestepping.h"

#include <chrono>

void CFrameStepping::setManual(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_manual = on;
    }
    m_changed.notify_all();
}

bool CFrameStepping::waitForTurn(const std::atomic<bool> &stop)
{
    if (m_manual.load()) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return stop.load() || !m_manual.load() || m_requested > 0; });
    }
    return !stop.load();
}

void CFrameStepping::frameDone()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_requested > 0)
            --m_requested;
        ++m_done;
    }
    m_changed.notify_all();
}

void CFrameStepping::ended()
{
    m_changed.notify_all();
}

bool CFrameStepping::run(int count, const std::atomic<bool> &running)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const int64_t target = m_done + count;
    m_requested += count;
    m_changed.notify_all();
    const bool done =
        m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_done >= target || !running.load(); });
    return done && m_done >= target;
}
