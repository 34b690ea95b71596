#include "ptpoffsetfilter.h"

#include <algorithm>

void PTPOffsetFilter::Ring::push(int64_t value)
{
    if (full())
        first = (first + 1) % kSlots;
    slot[next] = value;
    next = (next + 1) % kSlots;
}

std::vector<int64_t> PTPOffsetFilter::Ring::values() const
{
    std::vector<int64_t> out;
    out.reserve(kSlots);
    for (int i = first; i != next; i = (i + 1) % kSlots)
        out.push_back(slot[i]);
    return out;
}

bool PTPOffsetFilter::addSample(int64_t offsetNs, int64_t pathDelayNs, int64_t *correction)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_samples.full() && pathDelayNs >= kMaxDelayWhenFullNs)
            return false;
    }
    const int64_t value = push(offsetNs);
    if (correction)
        *correction = value;
    return true;
}

int64_t PTPOffsetFilter::push(int64_t offsetNs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_samples.push(offsetNs);
    // Median: the element at n/2 of the ascending order (the upper one for even n)
    int64_t sorted[kSlots];
    int n = 0;
    for (int i = m_samples.first; i != m_samples.next; i = (i + 1) % kSlots)
        sorted[n++] = m_samples.slot[i];
    std::nth_element(sorted, sorted + n / 2, sorted + n);
    const int64_t median = sorted[n / 2];
    m_medians.push(median);
    const int64_t newest = m_medians.slot[(m_medians.next + kSlots - 1) % kSlots];
    const int64_t oldest = m_medians.slot[m_medians.first];
    const int64_t trend = (newest - oldest) / 2;
    return median + trend;
}

void PTPOffsetFilter::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_samples.first = m_samples.next = 0;
    m_medians.first = m_medians.next = 0;
}

bool PTPOffsetFilter::empty() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_samples.empty();
}

bool PTPOffsetFilter::full() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_samples.full();
}

int PTPOffsetFilter::sampleCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_samples.count();
}

int PTPOffsetFilter::medianCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_medians.count();
}

std::vector<int64_t> PTPOffsetFilter::samples() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_samples.values();
}

std::vector<int64_t> PTPOffsetFilter::medians() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_medians.values();
}
