// The time scale's conversions, zoom limits and ruler steps.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ztimeline.h"

TEST(TimeScale, RulerStepsFollowTheSpacing)
{
    struct Case
    {
        double spacing;
        int step;
    };
    for (const Case &c : {Case{2.5, 100}, Case{10, 500}, Case{20, 1000}, Case{50, 2000}, Case{200, 10000}})
        EXPECT_EQ(ZTimeLine::rulerStep(c.spacing), c.step) << c.spacing;
    EXPECT_EQ(ZTimeLine::rulerLabel(0), "00:00:00:000");
    EXPECT_EQ(ZTimeLine::rulerLabel(83456), "00:01:23:456");
}

TEST(TimeScale, SpacingStaysAtLeastTwoAndAHalfAndConvertsBothWays)
{
    ZTimeLine scale(nullptr);
    QSignalSpy zoomed(&scale, &ZTimeLine::spacingChanged);
    scale.setSpacing(1);
    EXPECT_DOUBLE_EQ(scale.spacing(), 2.5);
    scale.setSpacing(2.5);
    EXPECT_EQ(zoomed.count(), 1) << "the same spacing signals nothing";
    scale.setSpacing(0);
    EXPECT_GT(scale.spacing(), 0);
    scale.setSpacing(10);
    scale.setCurrentTime(1000);
    EXPECT_DOUBLE_EQ(scale.timeToX(1500), 50);
    EXPECT_EQ(scale.xToTime(50), 1500);
}
