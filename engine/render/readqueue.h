#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CMediaSample;

// Decodes ahead on a pool of worker threads and hands the results out in submission order,
// whatever order the workers finish in. At most one pending result per worker.
class ReadQueue
{
public:
    // Produces the sample of one task; null when the task failed.
    using Task = std::function<CMediaSample *()>;

    ReadQueue() = default;
    ~ReadQueue();
    ReadQueue(const ReadQueue &) = delete;
    ReadQueue &operator=(const ReadQueue &) = delete;

    // Clears the stop flag and starts that many workers (at least one).
    void start(int workers);
    // Waits while every worker has a pending result, then queues the task; 0, or the end-of-file
    // code when stopped (the task is dropped).
    int submit(Task task);
    // Appends a result that is already complete (a marker); takes the sample.
    void pushMarker(CMediaSample *sample);
    // Waits for the oldest result: 0 with its sample, -22 when its task produced none, the
    // end-of-file code when stopped.
    int takeNext(CMediaSample **sample);
    // Drops every queued task and pending result.
    void clear();
    // Stops and joins the workers and drops everything.
    void stop();
    int pendingCount();
    int workerCount() const { return static_cast<int>(m_workers.size()); }

private:
    struct Result
    {
        bool done = false;
        bool dropped = false;
        CMediaSample *sample = nullptr;
    };
    struct Job
    {
        Task task;
        std::shared_ptr<Result> result;
    };

    void workerLoop();
    void dropLocked();

    std::vector<std::thread> m_workers;
    std::deque<Job> m_tasks;
    std::deque<std::shared_ptr<Result>> m_pending;
    bool m_stop = true;
    // One lock for tasks and results: a task moves to a worker and its result is published
    // under the same lock, so clear never misses either.
    std::mutex m_lock;
    std::condition_variable m_taskReady;
    std::condition_variable m_resultsChanged;
};
