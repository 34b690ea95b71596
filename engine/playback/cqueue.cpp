#include "cqueue.h"

#include "cmediasample.h"

CQueue::~CQueue()
{
    // The owner stops the queue first; anything left is freed here all the same
    std::lock_guard<std::mutex> guard(m_lock);
    for (CMediaSample *sample : m_samples)
        delete sample;
    m_samples.clear();
}

bool CQueue::open(const std::string &name, uint64_t capacity)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_usable)
        return true;
    m_name = name;
    m_capacity = capacity;
    m_aborted = false;
    m_usable = true;
    return true;
}

void CQueue::start()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_aborted = false;
}

void CQueue::abort()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_aborted = true;
    }
    m_changed.notify_all();
}

void CQueue::setCapacity(uint64_t capacity)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_capacity = capacity;
    }
    m_changed.notify_all();
}

bool CQueue::push(CMediaSample *sample)
{
    if (!sample)
        return false;
    std::unique_lock<std::mutex> lk(m_lock);
    const bool marker = sample->isMarker();
    while (m_usable && !m_aborted) {
        if (static_cast<uint64_t>(m_dataCount.load()) < m_capacity.load() || marker) {
            m_samples.push_back(sample);
            if (!marker)
                ++m_dataCount;
            ++m_count;
            ++m_pushCount;
            m_byteSize += sample->dataSize();
            m_duration += sample->duration();
            lk.unlock();
            m_changed.notify_all();
            return true;
        }
        m_changed.wait(lk);
    }
    lk.unlock();
    delete sample;
    return false;
}

CMediaSample *CQueue::takeHeadLocked()
{
    CMediaSample *sample = m_samples.front();
    m_samples.pop_front();
    if (!sample->isMarker())
        --m_dataCount;
    --m_count;
    m_byteSize -= sample->dataSize();
    m_duration -= sample->duration();
    return sample;
}

CMediaSample *CQueue::pop()
{
    std::unique_lock<std::mutex> lk(m_lock);
    while (m_usable && !m_aborted) {
        if (!m_samples.empty()) {
            CMediaSample *sample = takeHeadLocked();
            lk.unlock();
            m_changed.notify_all();
            return sample;
        }
        m_changed.wait(lk);
    }
    return nullptr;
}

bool CQueue::tryPop(CMediaSample **sample)
{
    if (!sample)
        return false;
    *sample = nullptr;
    if (m_aborted)
        return false;
    std::unique_lock<std::mutex> lk(m_lock);
    if (!m_usable || m_samples.empty())
        return false;
    *sample = takeHeadLocked();
    lk.unlock();
    m_changed.notify_all();
    return true;
}

void CQueue::emptyLocked()
{
    while (!m_samples.empty()) {
        delete m_samples.front();
        m_samples.pop_front();
    }
    m_count = 0;
    m_dataCount = 0;
    m_pushCount = 0;
    m_byteSize = 0;
    m_duration = 0;
}

void CQueue::clear()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        emptyLocked();
    }
    m_changed.notify_all();
}

void CQueue::stop()
{
    m_aborted = true;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        emptyLocked();
        m_usable = false;
    }
    m_changed.notify_all();
}
