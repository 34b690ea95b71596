// Cubic Bezier helpers of the key-frame curves.
#include <cmath>
#include <gtest/gtest.h>

#include "surfaces/timeline/effects/zbezieraxis.h"

TEST(BezierAxis, AStraightAxisGivesTheValueBackAsItsParameter)
{
    const BezierAxis straight{0, 1.0 / 3, 2.0 / 3, 1};
    for (double value : {0.0, 1.0 / 3, 2.0 / 3, 1.0, 0.25})
        EXPECT_NEAR(bezierParameterFor(straight, value), value, 0.001) << value;
    EXPECT_GT(bezierParameterFor(straight, 1.5), 1.0) << "not clamped";
}

TEST(BezierAxis, AFlatAxisStopsWithoutDividingByZero)
{
    const BezierAxis flat{5, 5, 5, 5};
    const double t = bezierParameterFor(flat, 7);
    EXPECT_TRUE(std::isfinite(t));
    const QPointF near = bezierNearestPoint(flat, flat, QPoint(5, 5));
    EXPECT_TRUE(std::isfinite(near.y()));
    EXPECT_EQ(near.x(), 0.0);
}

TEST(BezierAxis, PointToLineMeasuresToTheExtendedLine)
{
    const QPointF beyond = pointToLine(QPointF(20, 3), QLineF(0, 0, 10, 0));
    EXPECT_DOUBLE_EQ(beyond.x(), 3.0);
    EXPECT_DOUBLE_EQ(beyond.y(), 2.0);
    const QPointF degenerate = pointToLine(QPointF(3, 4), QLineF(0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(degenerate.x(), 5.0);
}

TEST(BezierAxis, NearestPointOnAStraightSegment)
{
    const BezierAxis x{0, 100.0 / 3, 200.0 / 3, 100};
    const BezierAxis y{0, 0, 0, 0};
    const QPointF near = bezierNearestPoint(x, y, QPoint(50, 8));
    EXPECT_NEAR(near.y(), 0.5, 0.01);
    EXPECT_NEAR(near.x(), 8.0, 1.0);
}
