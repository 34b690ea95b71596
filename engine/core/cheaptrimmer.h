#pragma once

#include "cthread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Gives the free pages inside glibc's heaps back to the system at a fixed period, on its own
// low-priority thread "HeapTrimmer". Pictures, packets and sound of every size come and go on many
// threads; glibc keeps the space they leave in its per-thread arenas, where holes between blocks
// still in use stay resident and the resident size creeps up over hours of playback.
class CHeapTrimmer : protected CThread
{
public:
    explicit CHeapTrimmer(std::chrono::milliseconds period = std::chrono::seconds(10));
    // Stops and joins the thread.
    ~CHeapTrimmer() override;

    // Starts the thread; false when it runs already or cannot be started. Any thread.
    bool begin();
    // Stops and joins the thread; harmless when it does not run. Any thread but its own.
    void end();
    // Trims done so far (the first one a period after begin).
    int64_t trims() const { return m_trims.load(); }

protected:
    int ThreadProc() override;

private:
    const std::chrono::milliseconds m_period;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::atomic<int64_t> m_trims{0};
};
