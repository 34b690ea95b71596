#pragma once

#include "cthread.h"
#include "reelboxtypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class IVideoPlayerCallback;

// The one play-status thread "CPlayStatusEvent": hands status records to the host callback one
// at a time, in posting order, away from the posting thread and its locks.
class CPlayStatusEvent : public CThread
{
public:
    // The process-wide object, created (and its thread started) on first use; null after shutdown.
    static CPlayStatusEvent *instance();
    // Destroys the object; later posts are dropped. Pending records are dropped undelivered.
    static void shutdown();
    // Allows instance() to create a new object after a shutdown (a new engine in the process).
    static void allowRestart();
    // instance() then post(); false when there is no object.
    static bool postRecord(const EnginePlayStatus &status, bool queued);

    void setCallback(IVideoPlayerCallback *callback);
    // False (record dropped) without callback. Not queued: delivered on the calling thread
    // before returning. Queued: copied and appended for the worker thread.
    bool post(const EnginePlayStatus &status, bool queued);

    ~CPlayStatusEvent() override;

protected:
    int ThreadProc() override;

private:
    CPlayStatusEvent();
    void stopWorker();

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<EnginePlayStatus> m_pending;
    int64_t m_countLimit = INT64_MAX;
    bool m_stopping = false;
    std::atomic<IVideoPlayerCallback *> m_callback{nullptr};
};
