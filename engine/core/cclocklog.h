#pragma once

#include <cstdio>
#include <mutex>

// The frame clock's log (the timing of every frame): opened by the render thread while the
// setting is on, written by it and by the host's setters. Any thread.
class CClockLog
{
public:
    CClockLog() = default;
    CClockLog(const CClockLog &) = delete;
    CClockLog &operator=(const CClockLog &) = delete;
    ~CClockLog();

    // Opens a new log file in the log folder unless one is open; a log that cannot be written is
    // reported once, until allowRetry.
    void open();
    void close();
    void allowRetry();
    // Appends text to an open log, flushing it when asked.
    void write(const char *text, bool flush = true);

private:
    std::mutex m_lock;
    FILE *m_file = nullptr;
    bool m_failed = false;
};
