#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Frame stepping of the render thread: with it on, the thread runs frames only when asked.
class CFrameStepping
{
public:
    // Any thread.
    void setManual(bool on);
    bool manual() const { return m_manual.load(); }
    // Render thread, before a frame: with stepping on, waits until a frame is asked for, stepping
    // goes off or stop is set. False when stop is set.
    bool waitForTurn(const std::atomic<bool> &stop);
    // Render thread, after each frame.
    void frameDone();
    // Render thread, at its end: callers waiting for frames look again.
    void ended();
    // Any thread but the render thread: asks for count more frames and waits until they ran
    // (at most 30 s: a thread stuck in a device recovery must not hang the caller) or running
    // went off; true when they ran.
    bool run(int count, const std::atomic<bool> &running);

private:
    std::atomic<bool> m_manual{false};
    std::mutex m_lock;
    std::condition_variable m_changed;
    int64_t m_requested = 0;
    int64_t m_done = 0;
};
