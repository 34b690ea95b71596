#pragma once

#include <pthread.h>

#include <cstdint>
#include <mutex>
#include <string>

// One named worker thread per object with a virtual body. The owner stops and joins the thread
// before destruction; the destructor neither stops nor joins it.
class CThread
{
public:
    CThread() = default;
    CThread(const CThread &) = delete;
    CThread &operator=(const CThread &) = delete;
    virtual ~CThread();

    // False when a thread is already recorded (running or detached) or cannot be created.
    bool start(const std::string &name);
    // Joins a recorded thread and forgets it; true in every case.
    bool wait();
    // Lets a recorded thread free itself when its body returns; the record stays as a marker so
    // the object cannot be started again. False when no thread is recorded.
    bool detach();
    // A thread is recorded (also after detach).
    bool isRunning() const;

    std::string threadName() const;
    // OS id of the started thread, 0 otherwise.
    int32_t threadId() const;

    // OS id of the calling thread.
    static int32_t currentThreadId();

protected:
    // The thread body; its result is the thread's exit status.
    virtual int ThreadProc() = 0;

private:
    struct StartBlock;
    static void *threadEntry(void *arg);

    mutable std::mutex m_lock;
    std::string m_name;
    pthread_t m_thread{};
    bool m_recorded = false;
    bool m_detached = false;
    int32_t m_threadId = 0;
};
