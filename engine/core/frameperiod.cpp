#include "frameperiod.h"

#include <algorithm>
#include <cmath>

namespace frameperiodmath {

using Wide = __int128;

// floor(a / b) for b > 0
Wide floorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// Start of frame n in units of 1/unitsPerSecond s
int64_t startOf(int64_t n, const FramePeriod &p, int64_t unitsPerSecond)
{
    return static_cast<int64_t>(floorDiv(Wide(n) * p.num * unitsPerSecond, Wide(p.den)));
}

// The largest n whose start is at most t: n x num x units < (t + 1) x den
int64_t frameAt(int64_t t, const FramePeriod &p, int64_t unitsPerSecond)
{
    return static_cast<int64_t>(floorDiv((Wide(t) + 1) * p.den - 1, Wide(p.num) * unitsPerSecond));
}

} // namespace frameperiodmath

FramePeriod FramePeriod::ofRate(double fps)
{
    if (!(fps > 0.0) || !std::isfinite(fps))
        return FramePeriod{1, 60};
    const double whole = std::round(fps);
    if (std::fabs(fps - whole) < 0.005)
        return FramePeriod{1, static_cast<int64_t>(whole)};
    // 30000/1001 and its kin: the rate is 1000/1001 of a whole rate
    const double ntsc = std::round(fps * 1.001);
    if (std::fabs(fps - ntsc / 1.001) < 0.005)
        return FramePeriod{1001, static_cast<int64_t>(ntsc) * 1000};
    return FramePeriod{1000000, std::max<int64_t>(1, std::llround(fps * 1000000.0))};
}

int64_t FramePeriod::frameStartNs(int64_t n) const
{
    return frameperiodmath::startOf(n, *this, 1000000000);
}

int64_t FramePeriod::frameAtNs(int64_t ns) const
{
    return frameperiodmath::frameAt(ns, *this, 1000000000);
}

int64_t FramePeriod::frameStartMs(int64_t n) const
{
    return frameperiodmath::startOf(n, *this, 1000);
}

int64_t FramePeriod::frameAtMs(int64_t ms) const
{
    return frameperiodmath::frameAt(ms, *this, 1000);
}

int32_t FramePeriod::roundedMs() const
{
    const int64_t ms = (num * 2000 + den) / (2 * den);
    return static_cast<int32_t>(ms < 1 ? 1 : ms);
}

void FrameGrid::setPeriod(FramePeriod period)
{
    if (period == m_period)
        return;
    m_period = period;
    m_anchored = false;
}

int64_t FrameGrid::nextDueMs(int64_t prevMs) const
{
    if (!m_anchored)
        return prevMs + m_period.roundedMs();
    return m_originMs + m_period.frameStartMs(m_frame + 1);
}

int64_t FrameGrid::place(int64_t clockMs)
{
    if (!m_anchored || clockMs < m_originMs + m_period.frameStartMs(m_frame)) {
        m_anchored = true;
        m_originMs = clockMs;
        m_frame = 0;
        return clockMs;
    }
    const int64_t frame = m_period.frameAtMs(clockMs - m_originMs);
    if (frame <= m_frame)
        return clockMs;
    m_frame = frame;
    return m_originMs + m_period.frameStartMs(frame);
}
