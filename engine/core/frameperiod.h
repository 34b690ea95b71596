#pragma once

#include <cstdint>

// An exact frame period as a fraction of a second (1001/30000 for 29.97 fps). Frame n starts
// n periods after the origin; its time is computed from n, never summed frame by frame.
struct FramePeriod
{
    int64_t num = 1;
    int64_t den = 60;

    // The period of a frame rate: the NTSC rates (23.976, 29.97, 47.952, 59.94, 119.88) as
    // 1001/(rate x 1000), whole rates as 1/rate, others to a millionth of a frame a second;
    // 60 fps for none.
    static FramePeriod ofRate(double fps);

    bool operator==(const FramePeriod &other) const { return num == other.num && den == other.den; }
    bool operator!=(const FramePeriod &other) const { return !(*this == other); }

    // Start of frame n in ns from the origin (rounded down); n may be negative.
    int64_t frameStartNs(int64_t n) const;
    // The frame whose span holds t ns from the origin.
    int64_t frameAtNs(int64_t ns) const;
    // Start of frame n on a millisecond clock: the millisecond in which it begins.
    int64_t frameStartMs(int64_t n) const;
    // The frame whose millisecond span [frameStartMs(n), frameStartMs(n + 1)) holds ms.
    int64_t frameAtMs(int64_t ms) const;
    // The period rounded to whole milliseconds (at least 1).
    int32_t roundedMs() const;
};

// The frame grid of a render loop on a millisecond clock: anchored at the first frame it places,
// each further frame is due on the start of the next frame of the grid. A frame that runs late
// by a period or more starts on the grid point it falls in (the frames in between are not run
// back to back); a clock that went backwards anchors the grid anew.
class FrameGrid
{
public:
    // A new period anchors the grid anew at the next frame placed.
    void setPeriod(FramePeriod period);
    FramePeriod period() const { return m_period; }
    void reset() { m_anchored = false; }
    bool anchored() const { return m_anchored; }

    // When the frame after the one placed last is due; prevMs + the rounded period before the
    // first placement.
    int64_t nextDueMs(int64_t prevMs) const;
    // The clock of a frame that read clockMs: the start of its grid point when it reached a new
    // one, else the reading (a frame woken early keeps its own time, and the grid stays).
    int64_t place(int64_t clockMs);
    int64_t frameIndex() const { return m_frame; }

private:
    FramePeriod m_period;
    bool m_anchored = false;
    int64_t m_originMs = 0;
    int64_t m_frame = 0;
};
