#include "cframeclockcorrector.h"

#include <cmath>
#include <cstdlib>

std::atomic<int32_t> CFrameClockCorrector::s_baseChanges{0};

namespace {
// Grid points within one second: 30, 59 and 60 (every other rate) frames per second
struct FrameClockGrid
{
    int32_t points[61];
    int32_t count;
};

FrameClockGrid frameClockMakeGrid(int frames, bool roundUp)
{
    FrameClockGrid grid{};
    grid.count = frames + 1;
    for (int k = 0; k <= frames; ++k)
        grid.points[k] = roundUp ? (1000 * k + frames - 1) / frames : 1000 * k / frames;
    return grid;
}

const FrameClockGrid &frameClockGridFor(float rate)
{
    static const FrameClockGrid grid30 = frameClockMakeGrid(30, false);
    static const FrameClockGrid grid59 = frameClockMakeGrid(59, true);
    static const FrameClockGrid grid60 = frameClockMakeGrid(60, false);
    if (rate == 30.0f)
        return grid30;
    if (rate == 59.0f)
        return grid59;
    return grid60;
}
} // namespace

bool CFrameClockCorrector::snapToFrameGrid(int64_t base, int64_t clock, float rate, int64_t *snapped)
{
    int64_t phase = base % 1000;
    if (rate == 59.94f)
        phase += (clock - base + 8) / 1000;
    const FrameClockGrid &grid = frameClockGridFor(rate);
    int64_t pos = clock % 1000;
    if (pos < phase)
        pos += 1000;
    const float tolerance = rate > 0 ? 180.0f / rate : 3.0f;
    int64_t diff = 0;
    for (int k = 0; static_cast<float>(k) < rate + 1 && k < grid.count; ++k) {
        const int64_t e = phase + grid.points[k];
        diff = e - pos;
        if (static_cast<float>(std::llabs(diff)) <= tolerance) {
            *snapped = clock + diff;
            return true;
        }
        if (e > pos) {
            const int64_t previous = phase + grid.points[k - 1];
            *snapped = diff > pos - previous ? clock + (previous - pos) : clock + diff;
            return false;
        }
    }
    *snapped = clock + diff;
    return false;
}

int64_t CFrameClockCorrector::correct(int64_t frameClock, int64_t *baseTime, int32_t runMode, float rate,
                                      Events *events)
{
    int64_t renderClock = frameClock;
    if (*baseTime != 0) {
        int64_t snapped = renderClock;
        const bool hit = snapToFrameGrid(*baseTime, renderClock, rate, &snapped);
        renderClock = snapped;
        if (hit) {
            m_correctionErrors = 0;
        } else {
            ++m_correctionErrors;
            if (runMode == 1 && m_correctionErrors > 10) {
                events->baseMissed = true;
                m_correctionErrors = 0;
            } else if (runMode == 0 && m_correctionErrors >= 3) {
                m_previousBaseTime = *baseTime;
                *baseTime = 0;
                m_correctionErrors = 0;
            }
        }
    }
    if (*baseTime == 0) {
        // Learning: a candidate from the first frame, confirmed by 10 consecutive hits
        const int64_t c = frameClock;
        if (m_baseCandidate == 0) {
            m_baseCandidate = c;
        } else {
            int64_t snapped = c;
            if (snapToFrameGrid(m_baseCandidate, c, rate, &snapped)) {
                if (++m_candidateHits >= 10) {
                    *baseTime = m_baseCandidate;
                    ++s_baseChanges;
                    m_candidateHits = 0;
                    m_baseCandidate = 0;
                    events->baseLearned = true;
                }
            } else {
                m_baseCandidate = snapped;
                m_candidateHits = 0;
            }
        }
        // Meanwhile the frames keep the grid of the dropped base
        if (m_previousBaseTime != 0) {
            int64_t snapped = c;
            snapToFrameGrid(m_previousBaseTime, c, rate, &snapped);
            renderClock = snapped;
        }
    }
    return renderClock;
}
