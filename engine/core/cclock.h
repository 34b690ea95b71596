#pragma once

#include "iclock.h"

#include <mutex>

// The media clock of files, playlists, programs and audio renderers; reads the render clock.
// Any thread: the render thread sets it while the sound mixer's thread reads it.
class CClock : public IClock
{
public:
    void Start(int64_t at) override;
    void Stop(int64_t at) override;
    void Pause(int64_t at) override;
    void SetStartPosition(int64_t position) override;
    void SetEndLimit(int64_t time) override;
    void SetTime(int64_t time, int64_t clock) override;
    void SetTimeNow(int64_t time) override;
    void Shift(int64_t delta) override;
    void Seek(int64_t position, int64_t at) override;
    int64_t GetTime(bool frozen) override;
    int64_t ToRenderClock(int64_t time) override;
    void SetRate(float rate) override;

    bool isRunning() const
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return m_running;
    }
    float rate() const
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return m_rate;
    }

private:
    static int64_t effectiveTime(int64_t at);

    // Held by every call (calls nest: Pause sets the time)
    mutable std::recursive_mutex m_lock;

    bool m_running = false;
    int64_t m_endLimit = 0;
    int64_t m_heldTime = 0;
    int64_t m_startPosition = 0;
    int64_t m_offset = 0;
    int64_t m_resumePosition = -1;
    int64_t m_resumeClock = -1;
    float m_rate = 1.0f;
    int64_t m_rateDrift = 0;
};
