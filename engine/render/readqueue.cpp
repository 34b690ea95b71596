#include "readqueue.h"
#include "engine/core/cthreadsignalstack.h"

#include "engine/playback/cmediasample.h"

extern "C" {
#include <libavutil/error.h>
}

ReadQueue::~ReadQueue()
{
    stop();
}

void ReadQueue::start(int workers)
{
    stop();
    std::lock_guard<std::mutex> guard(m_lock);
    m_stop = false;
    const int count = workers < 1 ? 1 : workers;
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back([this] {
            CThreadSignalStack::prepare();
            workerLoop();
        });
}

int ReadQueue::submit(Task task)
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_resultsChanged.wait(guard, [this] {
        return m_stop || m_pending.size() < m_workers.size();
    });
    if (m_stop)
        return AVERROR_EOF;
    auto result = std::make_shared<Result>();
    m_tasks.push_back(Job{std::move(task), result});
    m_pending.push_back(result);
    m_taskReady.notify_one();
    return 0;
}

void ReadQueue::pushMarker(CMediaSample *sample)
{
    auto result = std::make_shared<Result>();
    result->done = true;
    result->sample = sample;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stop) {
        delete sample;
        return;
    }
    m_pending.push_back(result);
    m_resultsChanged.notify_all();
}

int ReadQueue::takeNext(CMediaSample **sample)
{
    *sample = nullptr;
    std::unique_lock<std::mutex> guard(m_lock);
    m_resultsChanged.wait(guard, [this] { return m_stop || (!m_pending.empty() && m_pending.front()->done); });
    if (m_stop)
        return AVERROR_EOF;
    std::shared_ptr<Result> result = m_pending.front();
    m_pending.pop_front();
    m_resultsChanged.notify_all();
    *sample = result->sample;
    result->sample = nullptr;
    return *sample ? 0 : -22;
}

void ReadQueue::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    dropLocked();
    m_resultsChanged.notify_all();
}

void ReadQueue::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
        m_taskReady.notify_all();
        m_resultsChanged.notify_all();
    }
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
    std::lock_guard<std::mutex> guard(m_lock);
    dropLocked();
}

int ReadQueue::pendingCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_pending.size());
}

void ReadQueue::dropLocked()
{
    m_tasks.clear();
    for (const std::shared_ptr<Result> &result : m_pending) {
        // A running task deletes its own sample when it finds its result dropped
        result->dropped = true;
        delete result->sample;
        result->sample = nullptr;
    }
    m_pending.clear();
}

void ReadQueue::workerLoop()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_taskReady.wait(guard, [this] { return m_stop || !m_tasks.empty(); });
        if (m_stop)
            return;
        Job job = std::move(m_tasks.front());
        m_tasks.pop_front();
        guard.unlock();
        CMediaSample *sample = job.task ? job.task() : nullptr;
        job.task = nullptr;
        guard.lock();
        if (job.result->dropped) {
            delete sample;
        } else {
            job.result->sample = sample;
            job.result->done = true;
            m_resultsChanged.notify_all();
        }
    }
}
