#pragma once

#include <atomic>
#include <cstdint>

// Moves the frame clock of grouped hosts onto a grid of frame instants anchored at a base time
// the hosts share: learns the base from the frames (a candidate confirmed by 10 grid hits),
// keeps it, drops it after misses on a main host, and tells what the host must hear. Render
// thread.
class CFrameClockCorrector
{
public:
    // What a correction asks the engine to report.
    struct Events
    {
        // A standby host missed the grid more than 10 times in a row
        bool baseMissed = false;
        // A new base was confirmed
        bool baseLearned = false;
    };

    // Snaps clock to the frame grid of base at the rate; true for a hit (within 180 / rate ms of
    // a grid point).
    static bool snapToFrameGrid(int64_t base, int64_t clock, float rate, int64_t *snapped);
    // Process-wide number of confirmed base changes.
    static int32_t baseChanges() { return s_baseChanges.load(); }

    // The corrected clock of a frame read at frameClock; baseTime is read and updated.
    // runMode 0 main host, 1 standby host.
    int64_t correct(int64_t frameClock, int64_t *baseTime, int32_t runMode, float rate, Events *events);

    int32_t correctionErrors() const { return m_correctionErrors; }
    int32_t candidateHits() const { return m_candidateHits; }
    int64_t baseCandidate() const { return m_baseCandidate; }
    int64_t previousBaseTime() const { return m_previousBaseTime; }

private:
    int64_t m_baseCandidate = 0;
    int32_t m_candidateHits = 0;
    int32_t m_correctionErrors = 0;
    int64_t m_previousBaseTime = 0;
    static std::atomic<int32_t> s_baseChanges;
};
