// Frame clock correction of grouped hosts: the frame grid, learning and keeping the base time,
// misses on main and standby hosts.

#include "engine/core/cframeclockcorrector.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SceneFrameGrid, ClocksSnapToTheGridOfTheBase)
{
    const struct
    {
        float rate;
        int64_t base;
        int64_t clock;
        bool hit;
        int64_t snapped;
    } cases[] = {
        {60.0f, 1000, 5017, true, 5016},  {60.0f, 1000, 5025, false, 5033}, {60.0f, 1000, 5024, false, 5016},
        {60.0f, 1000, 5000, true, 5000},  {60.0f, 1000, 5999, true, 6000},  {60.0f, 1000, 5980, true, 5983},
        {60.0f, 1250, 5250, true, 5250},  {60.0f, 1250, 5249, true, 5250},  {60.0f, 1250, 5266, true, 5266},
        {30.0f, 1000, 5039, true, 5033},  {30.0f, 1000, 5040, false, 5033}, {30.0f, 1000, 5060, true, 5066},
        {59.0f, 1000, 5017, true, 5017},  {59.0f, 1000, 5984, true, 5984},
        // At 59.94 the phase moves on by one millisecond per second since the base
        {59.94f, 1000, 5017, true, 5020}, {59.94f, 1000, 1017, true, 1016},
        // Other rates walk the 60 grid while k < rate + 1
        {50.0f, 1000, 5016, true, 5016},
    };
    for (const auto &c : cases) {
        int64_t snapped = -1;
        EXPECT_EQ(CFrameClockCorrector::snapToFrameGrid(c.base, c.clock, c.rate, &snapped), c.hit)
            << c.rate << " " << c.base << " " << c.clock;
        EXPECT_EQ(snapped, c.snapped) << c.rate << " " << c.base << " " << c.clock;
    }
}

namespace {
// Frame clocks of a display at exactly 60 Hz from start, plus an offset
int64_t sceneClockFrame(int64_t start, int n, int64_t offset = 0)
{
    return start + (n * 1000 + 30) / 60 + offset;
}
} // namespace

TEST(SceneFrameClockCorrection, AMainHostLearnsDropsAndLearnsAgain)
{
    CFrameClockCorrector corrector;
    int64_t base = 0;
    const int64_t start = 1700000000000LL;
    int learned = 0;
    const int32_t changesBefore = CFrameClockCorrector::baseChanges();
    int n = 0;
    for (; n < 11; ++n) {
        CFrameClockCorrector::Events events;
        const int64_t clock = sceneClockFrame(start, n);
        EXPECT_EQ(corrector.correct(clock, &base, 0, 60.0f, &events), clock) << "no grid yet";
        learned += events.baseLearned;
    }
    EXPECT_EQ(learned, 1) << "a candidate and ten hits";
    EXPECT_EQ(base, start);
    EXPECT_EQ(CFrameClockCorrector::baseChanges(), changesBefore + 1);

    // On the grid: the frame takes the grid point
    CFrameClockCorrector::Events events;
    EXPECT_EQ(corrector.correct(start + 2017, &base, 0, 60.0f, &events), start + 2016);
    EXPECT_EQ(corrector.correctionErrors(), 0);

    // Three misses in a row drop the base; meanwhile the frames keep the old grid
    for (int miss = 0; miss < 3; ++miss) {
        CFrameClockCorrector::Events e;
        const int64_t clock = start + 3008 + miss * 17;
        const int64_t corrected = corrector.correct(clock, &base, 0, 60.0f, &e);
        int64_t onOldGrid = 0;
        CFrameClockCorrector::snapToFrameGrid(start, clock, 60.0f, &onOldGrid);
        EXPECT_EQ(corrected, onOldGrid);
        EXPECT_FALSE(e.baseLearned);
    }
    EXPECT_EQ(base, 0);
    EXPECT_EQ(corrector.previousBaseTime(), start);
    EXPECT_NE(corrector.baseCandidate(), 0) << "the frame of the drop is the new candidate";

    // The new grid 8 ms later is learned after ten hits, reported once
    const int64_t newStart = corrector.baseCandidate();
    learned = 0;
    for (int i = 1; i <= 12; ++i) {
        CFrameClockCorrector::Events e;
        corrector.correct(sceneClockFrame(newStart, i), &base, 0, 60.0f, &e);
        learned += e.baseLearned;
    }
    EXPECT_EQ(learned, 1);
    EXPECT_EQ(base, newStart);
}

TEST(SceneFrameClockCorrection, AStandbyHostKeepsItsBaseAndReportsRunsOfMisses)
{
    CFrameClockCorrector corrector;
    const int64_t start = 1700000000000LL;
    int64_t base = start + 5;
    std::vector<int> reports;
    for (int n = 0; n < 40; ++n) {
        CFrameClockCorrector::Events events;
        corrector.correct(sceneClockFrame(start, n), &base, 1, 60.0f, &events);
        if (events.baseMissed)
            reports.push_back(n + 1);
    }
    EXPECT_EQ(reports, (std::vector<int>{11, 22, 33})) << "after the eleventh miss and every further eleven";
    EXPECT_EQ(base, start + 5) << "a standby host never drops its base";

    // Hits in between start the count again
    CFrameClockCorrector other;
    int64_t kept = start;
    int missed = 0;
    for (int n = 0; n < 40; ++n) {
        CFrameClockCorrector::Events events;
        other.correct(sceneClockFrame(start, n, n % 10 == 9 ? 0 : 7), &kept, 1, 60.0f, &events);
        missed += events.baseMissed;
    }
    EXPECT_EQ(missed, 0);
}
