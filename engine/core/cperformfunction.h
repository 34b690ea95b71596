#pragma once

#include "reelboxtypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The queue through which any thread hands a call to the thread that owns an object. The owning
// thread drains it at a fixed point of its loop (PerformPending). A call may carry a due time on
// the render clock; it and every call behind it wait until the render clock reaches it (unless
// it lies 2000 ms or more ahead, which does not hold it).
class CPerformFunction
{
public:
    CPerformFunction() = default;
    CPerformFunction(const CPerformFunction &) = delete;
    CPerformFunction &operator=(const CPerformFunction &) = delete;
    // Drops queued calls unrun; a waiting poster returns as if its call had run.
    virtual ~CPerformFunction();

    // True holds the first queued call (and every call behind it) until the next pass.
    virtual bool preFilter(const std::u16string &name);
    // Owning thread: runs the queued calls in posting order.
    virtual void PerformPending();
    // Posts a call named "Class::Method"; returns when it is queued, or with wait after it ran
    // (or was dropped). Never wait from the owning thread itself.
    virtual void Perform(std::function<void()> call, const char *name, int64_t dueTime, bool wait);

    // Posts a call with a 32-bit result and waits for it; E_FAIL when it was dropped unrun.
    HRESULT callOn(std::function<HRESULT()> call, const char *name);

    size_t queuedCount() const;

    // Drops the queued calls unrun (waiting posters return as if they had run, callOn with E_FAIL)
    // and refuses every later call until reopenQueue. For an owning thread that has ended.
    void closeQueue();
    void reopenQueue();

private:
    struct Record
    {
        bool wait = false;
        int64_t dueTime = 0;
        std::u16string name;
        std::function<void()> call;
        std::mutex waiterLock;
        std::condition_variable waiterCondition;
        bool done = false;
        bool ran = false;
    };
    static void finish(Record &record, bool ran);
    bool runsRecord(const std::shared_ptr<Record> &record) const;

    mutable std::mutex m_lock;
    std::deque<std::shared_ptr<Record>> m_queue;
    bool m_destroyed = false;
};
