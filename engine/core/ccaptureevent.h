#pragma once

#include <condition_variable>
#include <mutex>

// An auto-reset event: a wait returns true once per signal. Shared (std::shared_ptr) between a
// waiting caller and the thread that signals it, so that a caller that gave up never frees an
// event that is still to be signalled.
class CCaptureEvent
{
public:
    void signal();
    // Waits up to timeoutMs of real time; true when signalled (the signal is consumed).
    bool wait(int timeoutMs);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_signalled = false;
};
