#pragma once

#include <thread>

class IThreadRunnable;

// One thread running a runnable's run; joined by join or on destruction.
class ThreadBase
{
public:
    explicit ThreadBase(IThreadRunnable *runnable);
    virtual ~ThreadBase();

    // False when the thread already runs.
    bool start();
    void join();
    bool joinable() const { return m_thread.joinable(); }

protected:
    virtual void threadBody();

private:
    IThreadRunnable *m_runnable;
    std::thread m_thread;
};
