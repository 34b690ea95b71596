#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

class CMediaSample;

// Named blocking first-in first-out queue of samples between one producer and one consumer
// thread. The capacity counts data samples only: end-of-stream and flush markers never block.
// Totals may be read without the lock (one operation old at worst).
class CQueue
{
public:
    CQueue() = default;
    ~CQueue();
    CQueue(const CQueue &) = delete;
    CQueue &operator=(const CQueue &) = delete;

    // Makes the queue usable; a queue that is already usable keeps its name and capacity.
    bool open(const std::string &name, uint64_t capacity);
    // Arms the queue again after abort.
    void start();
    // Releases every waiter; push and pop fail from now on, queued samples stay.
    void abort();
    // Takes ownership of the sample. Blocks while the queue holds capacity data samples (markers
    // pass). False when aborted or not usable: the sample has been deleted.
    bool push(CMediaSample *sample);
    // Blocks until a sample is there; null when aborted or not usable (even with samples queued).
    CMediaSample *pop();
    // Never blocks; false with *sample null when nothing can be taken.
    bool tryPop(CMediaSample **sample);
    // Deletes every queued sample and zeroes the totals.
    void clear();
    // Aborts, empties and disarms the queue; a later open makes it usable again.
    void stop();

    const std::string &name() const { return m_name; }
    uint64_t capacity() const { return m_capacity.load(); }
    // Applies from the next push; any thread.
    void setCapacity(uint64_t capacity);
    int64_t count() const { return m_count.load(); }
    int64_t dataCount() const { return m_dataCount.load(); }
    int64_t pushCount() const { return m_pushCount.load(); }
    int64_t duration() const { return m_duration.load(); }
    uint64_t byteSize() const { return m_byteSize.load(); }
    bool isAborted() const { return m_aborted.load(); }
    bool isUsable() const { return m_usable.load(); }

    static constexpr uint64_t kUnlimited = 0x7FFFFFFF;

private:
    CMediaSample *takeHeadLocked();
    void emptyLocked();

    std::atomic<int64_t> m_duration{0};
    std::atomic<int64_t> m_count{0};
    std::atomic<int64_t> m_dataCount{0};
    std::atomic<int64_t> m_pushCount{0};
    std::atomic<uint64_t> m_capacity{0xFFFFFFFFull};
    std::atomic<bool> m_aborted{false};
    std::deque<CMediaSample *> m_samples;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::atomic<bool> m_usable{false};
    std::atomic<uint64_t> m_byteSize{0};
    std::string m_name;
};
