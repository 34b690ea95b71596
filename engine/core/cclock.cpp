#include "cclock.h"

#include "cengineclock.h"

int64_t CClock::effectiveTime(int64_t at)
{
    return at > 0 ? at : CEngineClock::GetRenderClock();
}

void CClock::Start(int64_t at)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_running)
        return;
    const int64_t c = effectiveTime(at);
    if (m_resumePosition == -1)
        m_resumePosition = m_startPosition;
    m_resumeClock = c;
    SetTime(m_resumePosition, c);
    m_running = true;
}

void CClock::Stop(int64_t at)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int64_t c = effectiveTime(at);
    m_resumeClock = c;
    m_resumePosition = m_startPosition;
    SetTime(m_startPosition, c);
    m_running = false;
}

void CClock::Pause(int64_t at)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_running)
        return;
    const int64_t c = effectiveTime(at);
    if (m_resumePosition == -1)
        m_resumePosition = m_startPosition;
    // The drift up to the pause itself, so that a pause never moves the position
    m_rateDrift = static_cast<int64_t>((m_rate - 1.0f) * static_cast<float>(c - m_resumeClock));
    m_resumePosition += (c - m_resumeClock) + m_rateDrift;
    m_rateDrift = 0;
    m_resumeClock = c;
    SetTime(m_resumePosition, c);
    m_running = false;
}

void CClock::SetStartPosition(int64_t position)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_startPosition = position;
    m_resumePosition = -1;
}

void CClock::SetEndLimit(int64_t time)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_endLimit = time;
}

void CClock::SetTime(int64_t time, int64_t clock)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_heldTime = time;
    m_offset = time - clock;
}

void CClock::SetTimeNow(int64_t time)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SetTime(time, CEngineClock::GetRenderClock());
}

void CClock::Shift(int64_t delta)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SetTime(GetTime(false) - delta, CEngineClock::GetRenderClock());
}

void CClock::Seek(int64_t position, int64_t at)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int64_t c = effectiveTime(at);
    m_resumePosition = position;
    m_resumeClock = c;
    SetTime(position, c);
}

int64_t CClock::GetTime(bool frozen)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    int64_t t;
    if (frozen || !m_running) {
        t = m_heldTime;
    } else {
        const int64_t now = CEngineClock::GetRenderClock();
        m_rateDrift = static_cast<int64_t>((m_rate - 1.0f) * static_cast<float>(now - m_resumeClock));
        t = now + m_rateDrift + m_offset;
    }
    if (m_endLimit > 0 && t > m_endLimit)
        t = m_endLimit;
    return t > 0 ? t : 0;
}

int64_t CClock::ToRenderClock(int64_t time)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_resumeClock + (time - m_resumePosition) - m_rateDrift;
}

void CClock::SetRate(float rate)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const bool wasRunning = m_running;
    Pause(0);
    m_rate = rate;
    if (wasRunning)
        Start(0);
}
