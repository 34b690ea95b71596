#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The network clock's offset filter: a ring of measured offsets and a ring of the medians taken
// from them. Each ring has 20 slots and holds at most 19 values. Thread-safe.
class PTPOffsetFilter
{
public:
    static constexpr int kSlots = 20;
    // Path delays at or above this are dropped once the sample ring is full.
    static constexpr int64_t kMaxDelayWhenFullNs = 3000000;

    // Takes an exchange's sample: while the sample ring fills every sample is pushed, once it is
    // full only samples with a path delay under 3 ms. On acceptance the new correction offset
    // (median + trend) goes to correction and the answer is true.
    bool addSample(int64_t offsetNs, int64_t pathDelayNs, int64_t *correction);
    // Pushes one offset and answers median + trend.
    int64_t push(int64_t offsetNs);

    void clear();
    bool empty() const;
    bool full() const;
    int sampleCount() const;
    int medianCount() const;
    // Values oldest first.
    std::vector<int64_t> samples() const;
    std::vector<int64_t> medians() const;

private:
    struct Ring
    {
        int64_t slot[kSlots] = {};
        int32_t first = 0;
        int32_t next = 0;
        bool empty() const { return first == next; }
        bool full() const { return (next + 1) % kSlots == first; }
        int count() const { return (next - first + kSlots) % kSlots; }
        void push(int64_t value);
        std::vector<int64_t> values() const;
    };

    mutable std::mutex m_lock;
    Ring m_samples;
    Ring m_medians;
};
