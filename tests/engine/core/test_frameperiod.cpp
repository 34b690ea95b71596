// The render loop's exact frame period and its frame grid on a millisecond clock.

#include "engine/core/frameperiod.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct RateCase
{
    float fps;
    int64_t num;
    int64_t den;
    int32_t roundedMs;
};

const RateCase kRates[] = {
    {25.0f, 1, 25, 40},         {29.97f, 1001, 30000, 33}, {30.0f, 1, 30, 33},   {59.94f, 1001, 60000, 17},
    {60.0f, 1, 60, 17},         {23.976f, 1001, 24000, 42}, {24.0f, 1, 24, 42},  {50.0f, 1, 50, 20},
};

constexpr int64_t kDayNs = 86400LL * 1000000000LL;

} // namespace

TEST(FramePeriod, RatesBecomeExactFractionsOfASecond)
{
    for (const RateCase &c : kRates) {
        const FramePeriod period = FramePeriod::ofRate(c.fps);
        EXPECT_EQ(period.num, c.num) << c.fps;
        EXPECT_EQ(period.den, c.den) << c.fps;
        EXPECT_EQ(period.roundedMs(), c.roundedMs) << c.fps;
    }
    EXPECT_EQ(FramePeriod::ofRate(0.0), (FramePeriod{1, 60}));
    EXPECT_EQ(FramePeriod::ofRate(12.5), (FramePeriod{1000000, 12500000}));
}

// Every frame of 24 hours: the spans of the frames tile the time line without a gap or an overlap,
// each is the period long to the nanosecond (to the millisecond on the loop's clock), and the
// last frame of the day starts where n periods end, not where n rounded periods would.
TEST(FramePeriod, TwentyFourHoursOfFramesStayOnTheExactGrid)
{
    for (const RateCase &c : kRates) {
        const FramePeriod period = FramePeriod::ofRate(c.fps);
        const int64_t periodNsFloor = period.num * 1000000000 / period.den;
        const int64_t periodMsFloor = period.num * 1000 / period.den;
        // Frames that start within the day
        const int64_t frames = (kDayNs * period.den - 1) / (period.num * 1000000000) + 1;
        int64_t previousNs = period.frameStartNs(0);
        int64_t previousMs = period.frameStartMs(0);
        ASSERT_EQ(previousNs, 0);
        int64_t badSpans = 0;
        int64_t badLookups = 0;
        for (int64_t n = 1; n <= frames; ++n) {
            const int64_t ns = period.frameStartNs(n);
            const int64_t ms = period.frameStartMs(n);
            const int64_t spanNs = ns - previousNs;
            const int64_t spanMs = ms - previousMs;
            badSpans += (spanNs != periodNsFloor && spanNs != periodNsFloor + 1)
                        || (spanMs != periodMsFloor && spanMs != periodMsFloor + 1);
            badLookups += period.frameAtNs(previousNs) != n - 1 || period.frameAtNs(ns - 1) != n - 1
                          || period.frameAtMs(previousMs) != n - 1 || period.frameAtMs(ms - 1) != n - 1
                          || ms != ns / 1000000;
            previousNs = ns;
            previousMs = ms;
        }
        EXPECT_EQ(badSpans, 0) << c.fps;
        EXPECT_EQ(badLookups, 0) << c.fps;
        // The day ends inside the last frame, to the nanosecond
        EXPECT_LT(period.frameStartNs(frames - 1), kDayNs) << c.fps;
        EXPECT_GE(period.frameStartNs(frames), kDayNs) << c.fps;
        EXPECT_EQ(period.frameAtNs(kDayNs - 1), frames - 1) << c.fps;
    }
    // Whole seconds where the fraction has them
    EXPECT_EQ(FramePeriod::ofRate(29.97).frameStartNs(30000), 1001LL * 1000000000);
    EXPECT_EQ(FramePeriod::ofRate(59.94).frameStartNs(60000 * 24), 24LL * 1001 * 1000000000);
    EXPECT_EQ(FramePeriod::ofRate(25.0).frameStartNs(25 * 86400), kDayNs);
    EXPECT_EQ(FramePeriod::ofRate(30.0).frameStartMs(30 * 86400), 86400000);
    // Before the origin as well
    EXPECT_EQ(FramePeriod::ofRate(30.0).frameStartMs(-1), -34);
    EXPECT_EQ(FramePeriod::ofRate(30.0).frameAtMs(-1), -1);
}

// A loop that sleeps to each due time: 24 hours of its frames fall on the grid from its first frame.
TEST(FrameGrid, ALoopPacedToItsDueTimesShowsEveryGridPointOnce)
{
    for (const RateCase &c : kRates) {
        FrameGrid grid;
        grid.setPeriod(FramePeriod::ofRate(c.fps));
        const int64_t origin = 1700000000123LL;
        int64_t clock = origin;
        ASSERT_EQ(grid.place(clock), origin);
        const int64_t frames = 86400LL * c.den / c.num;
        int64_t offGrid = 0;
        for (int64_t n = 1; n <= frames; ++n) {
            clock = grid.nextDueMs(clock);
            offGrid += grid.place(clock) != origin + grid.period().frameStartMs(n) || grid.frameIndex() != n;
        }
        EXPECT_EQ(offGrid, 0) << c.fps;
        EXPECT_EQ(clock - origin, grid.period().frameStartMs(frames)) << c.fps;
    }
}

TEST(FrameGrid, LateEarlyAndBackwardFrames)
{
    FrameGrid grid;
    grid.setPeriod(FramePeriod::ofRate(29.97));
    EXPECT_FALSE(grid.anchored());
    EXPECT_EQ(grid.nextDueMs(1000), 1033) << "before the first frame: the rounded period";
    EXPECT_EQ(grid.place(1000), 1000);
    EXPECT_EQ(grid.nextDueMs(1000), 1033);
    EXPECT_EQ(grid.place(1033), 1033);
    EXPECT_EQ(grid.nextDueMs(1033), 1066);
    // Late within its own slot: the grid point's clock
    EXPECT_EQ(grid.place(1090), 1066);
    EXPECT_EQ(grid.nextDueMs(1090), 1100);
    // Late by periods: the grid point it falls in, and the next is one period on, not at once
    EXPECT_EQ(grid.place(1250), 1233);
    EXPECT_EQ(grid.frameIndex(), 7);
    EXPECT_EQ(grid.nextDueMs(1250), 1266);
    // Woken early within the slot (a call due now): its own reading, the grid stays
    EXPECT_EQ(grid.place(1240), 1240);
    EXPECT_EQ(grid.nextDueMs(1240), 1266);
    // The clock went backwards: anchored anew there
    EXPECT_EQ(grid.place(900), 900);
    EXPECT_EQ(grid.nextDueMs(900), 933);
    // A new period anchors anew; the same period keeps the grid
    grid.setPeriod(FramePeriod::ofRate(29.97));
    EXPECT_TRUE(grid.anchored());
    grid.setPeriod(FramePeriod::ofRate(25));
    EXPECT_FALSE(grid.anchored());
    EXPECT_EQ(grid.place(2000), 2000);
    EXPECT_EQ(grid.nextDueMs(2000), 2040);
}
