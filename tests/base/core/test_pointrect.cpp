// Rotated-corner rectangles: construction, queries, the shift into bounds, and the corner and
// edge drags of the canvas editors.

#include <gtest/gtest.h>

#include <QPointF>
#include <QRectF>
#include <cmath>

#include "base/core/zpointrect.h"

namespace pointrecttest {

// The axis-aligned rectangle at (x, y) of the size, its corners in the order of PointRect.
PointRect box(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

void expectCorners(const PointRect &got, const PointRect &want, double tolerance = 0)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got.pt[i].x, want.pt[i].x, tolerance) << "corner " << i + 1 << " x";
        EXPECT_NEAR(got.pt[i].y, want.pt[i].y, tolerance) << "corner " << i + 1 << " y";
    }
}

PointRect quad(PointD a, PointD b, PointD c, PointD d)
{
    return PointRect{{a, b, c, d}};
}

} // namespace pointrecttest

using namespace pointrecttest;

TEST(PointRectGeometry, MadeRotatedAlongTheAxesOfTheAngle)
{
    expectCorners(pointRectMakeRotated({10, 20}, 0, 100, 50), box(10, 20, 100, 50));
    // 90 degrees: the top edge runs down, the left edge to the left (clockwise on screen)
    expectCorners(pointRectMakeRotated({10, 20}, 90, 100, 50), quad({10, 20}, {10, 120}, {-40, 20}, {-40, 120}), 1e-4);
    const PointRect turned = pointRectMakeRotated({0, 0}, 30, 100, 50);
    float w = 0;
    float h = 0;
    pointRectSize(turned, &w, &h);
    EXPECT_NEAR(w, 100, 1e-3);
    EXPECT_NEAR(h, 50, 1e-3);
    EXPECT_NEAR(pointRectAngle(turned) * 180 / M_PI, 30, 1e-3);
}

TEST(PointRectGeometry, ConvertsToAndFromQtRectangles)
{
    expectCorners(pointRectFromRect(QRectF(1, 2, 30, 40)), box(1, 2, 30, 40));
    // A rotated rectangle: left from the third corner, top from the second, right and bottom from the fourth
    const PointRect r = quad({10, 0}, {20, 5}, {5, 10}, {15, 15});
    const QRectF rect = pointRectToRectF(r);
    EXPECT_DOUBLE_EQ(rect.left(), 5);
    EXPECT_DOUBLE_EQ(rect.top(), 5);
    EXPECT_DOUBLE_EQ(rect.right(), 15);
    EXPECT_DOUBLE_EQ(rect.bottom(), 15);
    // toRect truncates toward zero
    const QRect whole = pointRectToRect(quad({10.9, -0.5}, {30.7, -0.5}, {10.9, 40.2}, {30.7, 40.2}));
    EXPECT_EQ(whole.left(), 10);
    EXPECT_EQ(whole.top(), 0);
    EXPECT_EQ(whole.right(), 30);
    EXPECT_EQ(whole.bottom(), 40);
}

TEST(PointRectGeometry, AngleFollowsTheTopEdgeAndTurnsOverRectangles)
{
    struct Case
    {
        PointRect rect;
        float angle;
    };
    const Case cases[] = {
        {box(0, 0, 10, 10), 0.0f},
        {quad({0, 0}, {0, 10}, {-10, 0}, {-10, 10}), 1.5707964f},
        {quad({0, 0}, {-10, 0}, {0, -10}, {-10, -10}), 3.1415927f},
        // Third corner above the first while the top edge runs right: turned over, plus π
        {quad({0, 10}, {10, 10}, {0, 0}, {10, 0}), 3.1415927f},
        {quad({0, 0}, {10, 10}, {-10, 10}, {0, 20}), float(M_PI / 4)},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(pointRectAngle(c.rect), c.angle);
    EXPECT_EQ(pointRectAngle(box(0, 0, 10, 10)), 0.0f) << "exactly 0";
    EXPECT_EQ(pointRectAngle(quad({0, 0}, {0, 10}, {-10, 0}, {-10, 10})), 1.5707964f) << "exactly the float π/2";
    EXPECT_EQ(pointRectDirectionAngle(0, 0), 0.0f);
    EXPECT_EQ(pointRectDirectionAngle(0, -3), 4.712389f);
}

TEST(PointRectGeometry, SizeCentreAndContainment)
{
    const PointRect r = pointRectMakeRotated({100, 100}, 45, 40, 20);
    float w = 0;
    float h = 0;
    pointRectSize(r, &w, &h);
    EXPECT_NEAR(w, 40, 1e-3);
    EXPECT_NEAR(h, 20, 1e-3);
    const PointD c = pointRectCenter(box(10, 20, 30, 40));
    EXPECT_DOUBLE_EQ(c.x, 25);
    EXPECT_DOUBLE_EQ(c.y, 40);
    EXPECT_TRUE(pointRectContains(box(0, 0, 10, 10), QPointF(5, 5)));
    EXPECT_FALSE(pointRectContains(box(0, 0, 10, 10), QPointF(15, 5)));
    // A diamond does not contain its bounding box's corner
    const PointRect diamond = quad({10, 0}, {20, 10}, {0, 10}, {10, 20});
    EXPECT_FALSE(pointRectContains(diamond, QPointF(1, 1)));
    EXPECT_TRUE(pointRectContains(diamond, QPointF(10, 10)));
}

TEST(PointRectGeometry, IntersectionWithTheInsetIgnoresTouchingAndSubPixelOverlap)
{
    const PointRect a = box(0, 0, 100, 100);
    struct Case
    {
        PointRect other;
        int plain; // -1: not asserted
        bool inset;
    };
    const Case cases[] = {
        {box(100, 0, 50, 100), -1, false}, // a shared edge
        {box(99.5, 0, 50, 100), 1, false}, // half a pixel
        {box(95, 0, 50, 100), 1, true},
        {box(200, 0, 10, 10), 0, false},
    };
    for (const Case &c : cases) {
        if (c.plain >= 0) {
            EXPECT_EQ(pointRectIntersects(a, c.other, false), c.plain == 1) << c.other.pt[0].x;
        }
        EXPECT_EQ(pointRectIntersects(a, c.other, true), c.inset) << c.other.pt[0].x;
    }
}

TEST(PointRectGeometry, BoundingRectOfNoneOneAndRotated)
{
    expectCorners(pointRectBoundingRect({}), box(0, 0, 100, 100));
    expectCorners(pointRectBoundingRect({box(5, 6, 7, 8)}), box(5, 6, 7, 8));
    const PointRect diamond = quad({10, 0}, {20, 10}, {0, 10}, {10, 20});
    expectCorners(pointRectBoundingRect({diamond}), box(0, 0, 20, 20));
    expectCorners(pointRectBoundingRect({box(0, 0, 10, 10), box(-5, 20, 10, 10)}), box(-5, 0, 15, 30));
}

TEST(PointRectGeometry, OffsetIntoBoundsTakesTheFirstOffendingCornerOnly)
{
    struct Case
    {
        PointRect rect;
        double dx;
        double dy;
        bool inside;
    };
    const Case cases[] = {
        {box(10, 10, 50, 50), 0, 0, true},
        // First corner at x = -5, second past the width: only the first counts
        {quad({-5, 10}, {120, 10}, {-5, 50}, {120, 50}), 5, 0, false},
        {box(80, 10, 40, 20), -20, 0, false},
        {box(10, -3, 20, 20), 0, 3, false},
        {box(10, 90, 20, 20), 0, -10, false},
        // Third corner before the second in the order of tests
        {quad({5, 0}, {-2, 5}, {-4, 5}, {3, 10}), 4, 0, false},
    };
    for (const Case &c : cases) {
        double dx = -1;
        double dy = -1;
        EXPECT_EQ(pointRectOffsetIntoBounds(c.rect, 100, 100, &dx, &dy), c.inside);
        EXPECT_DOUBLE_EQ(dx, c.dx);
        EXPECT_DOUBLE_EQ(dy, c.dy);
    }
}

TEST(PointRectGeometry, MovesScalesAdjustsAndTurns)
{
    PointRect r = box(10, 20, 30, 40);
    pointRectTranslate(r, 5, -5);
    expectCorners(r, box(15, 15, 30, 40));
    pointRectMoveTo(r, 0, 0);
    expectCorners(r, box(0, 0, 30, 40));
    pointRectScale(r, 2, 0.5f);
    expectCorners(r, box(0, 0, 60, 20));
    pointRectAdjust(r, 1, 2, 3, 4);
    expectCorners(r, box(1, 2, 62, 22));
    PointRect square = box(0, 0, 10, 10);
    pointRectRotateAroundCenter(square, 0, 90);
    expectCorners(square, quad({10, 0}, {10, 10}, {0, 0}, {0, 10}), 1e-5);
}

TEST(PointRectGeometry, CornerDragsWithoutKeepShapeMoveOneCorner)
{
    using Drag = void (*)(PointRect &, float, const QPointF &, bool);
    const Drag drags[4] = {pointRectDragTopLeft, pointRectDragTopRight, pointRectDragBottomLeft, pointRectDragBottomRight};
    const int corner[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        PointRect r = pointRectMakeRotated({50, 50}, 30, 100, 60);
        const PointRect before = r;
        drags[i](r, 30, QPointF(7, 9), false);
        for (int k = 0; k < 4; ++k) {
            if (k == corner[i]) {
                EXPECT_EQ(r.pt[k].x, 7);
                EXPECT_EQ(r.pt[k].y, 9);
            } else {
                EXPECT_EQ(r.pt[k].x, before.pt[k].x);
                EXPECT_EQ(r.pt[k].y, before.pt[k].y);
            }
        }
    }
}

TEST(PointRectGeometry, KeepShapeDragsAreExactOnTheAxes)
{
    struct Case
    {
        float angle;
        PointRect start;
        QPointF point;
        PointRect topLeft;
        PointRect bottomRight;
    };
    // 0 and 180 keep level edges; 90 and 270 upright ones; the opposite corner stays
    const Case cases[] = {
        {0, box(0, 0, 100, 50), QPointF(-10, -5), quad({-10, -5}, {100, -5}, {-10, 50}, {100, 50}),
         quad({0, 0}, {-10, 0}, {0, -5}, {-10, -5})},
        {180, box(0, 0, 100, 50), QPointF(20, 10), quad({20, 10}, {100, 10}, {20, 50}, {100, 50}),
         quad({0, 0}, {20, 0}, {0, 10}, {20, 10})},
        {90, box(0, 0, 100, 50), QPointF(20, 10), quad({20, 10}, {20, 50}, {100, 10}, {100, 50}),
         quad({0, 0}, {0, 10}, {20, 0}, {20, 10})},
        {270, box(0, 0, 100, 50), QPointF(30, 5), quad({30, 5}, {30, 50}, {100, 5}, {100, 50}),
         quad({0, 0}, {0, 5}, {30, 0}, {30, 5})},
    };
    for (const Case &c : cases) {
        PointRect r = c.start;
        pointRectDragTopLeft(r, c.angle, c.point, true);
        expectCorners(r, c.topLeft);
        r = c.start;
        pointRectDragBottomRight(r, c.angle, c.point, true);
        expectCorners(r, c.bottomRight);
    }
}

TEST(PointRectGeometry, KeepShapeDragsKeepTheAngleAndTheOppositeCorner)
{
    const float angle = 30;
    for (int which = 0; which < 4; ++which) {
        PointRect r = pointRectMakeRotated({100, 100}, angle, 120, 80);
        const PointRect before = r;
        const QPointF point(r.pt[which].x + 13, r.pt[which].y - 7);
        const int opposite = 3 - which;
        switch (which) {
        case 0: pointRectDragTopLeft(r, angle, point, true); break;
        case 1: pointRectDragTopRight(r, angle, point, true); break;
        case 2: pointRectDragBottomLeft(r, angle, point, true); break;
        default: pointRectDragBottomRight(r, angle, point, true); break;
        }
        EXPECT_NEAR(r.pt[which].x, point.x(), 1e-9);
        EXPECT_NEAR(r.pt[which].y, point.y(), 1e-9);
        EXPECT_NEAR(r.pt[opposite].x, before.pt[opposite].x, 1e-3) << which;
        EXPECT_NEAR(r.pt[opposite].y, before.pt[opposite].y, 1e-3) << which;
        EXPECT_NEAR(pointRectAngle(r) * 180 / M_PI, angle, 1e-2) << which;
        // Still a rectangle: its diagonals are equally long
        const double d1 = std::hypot(r.pt[3].x - r.pt[0].x, r.pt[3].y - r.pt[0].y);
        const double d2 = std::hypot(r.pt[2].x - r.pt[1].x, r.pt[2].y - r.pt[1].y);
        EXPECT_NEAR(d1, d2, 1e-2) << which;
    }
}

TEST(PointRectGeometry, EdgeDragsMoveTheEdgeThroughThePoint)
{
    PointRect r = box(0, 0, 100, 50);
    pointRectDragTopEdge(r, 0, QPointF(30, -10));
    expectCorners(r, quad({0, -10}, {100, -10}, {0, 50}, {100, 50}));
    pointRectDragBottomEdge(r, 0, QPointF(999, 60));
    expectCorners(r, quad({0, -10}, {100, -10}, {0, 60}, {100, 60}));
    pointRectDragLeftEdge(r, 0, QPointF(-20, 999));
    expectCorners(r, quad({-20, -10}, {100, -10}, {-20, 60}, {100, 60}));
    pointRectDragRightEdge(r, 0, QPointF(80, 5));
    expectCorners(r, quad({-20, -10}, {80, -10}, {-20, 60}, {80, 60}));

    // At 45 degrees the right edge moves along the top edge's direction until it passes the point
    PointRect turned = pointRectMakeRotated({0, 0}, 45, 100, 40);
    const PointRect before = turned;
    const QPointF point(turned.pt[1].x + 10, turned.pt[1].y + 10);
    pointRectDragRightEdge(turned, 45, point);
    const double moved = std::hypot(turned.pt[1].x - before.pt[1].x, turned.pt[1].y - before.pt[1].y);
    EXPECT_NEAR(moved, std::sqrt(200.0), 1e-3);
    EXPECT_NEAR(turned.pt[0].x, before.pt[0].x, 0);
    // The point lies on the moved edge's line
    const double ex = turned.pt[3].x - turned.pt[1].x;
    const double ey = turned.pt[3].y - turned.pt[1].y;
    const double cross = ex * (point.y() - turned.pt[1].y) - ey * (point.x() - turned.pt[1].x);
    EXPECT_NEAR(cross / std::hypot(ex, ey), 0, 1e-3);
}
