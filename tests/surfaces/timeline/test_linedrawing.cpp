// Key-frame lines in a pane: value mapping, hit tests, the curve and the key-frame icons drawn
// into images, on a program's scale of 10 ms a pixel.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "surfaces/timeline/effects/zeffectline.h"
#include "model/show/zprogramitem.h"
#include "surfaces/timeline/effects/ztimeline.h"

namespace {
struct DrawFixture : ::testing::Test
{
    DrawFixture() : line(nullptr, 0, _Attribute{"透明度", "%1%", 3, 0, 100, true}, 0)
    {
        program.setDuration(100000);
        scale = program.timeLine();
        scale->refreshTimer()->stop();
        scale->setRange(400);
        scale->setSpacing(10);
    }
    ZEffectLine::Pos add(int time, double value, int type = ZEffectPoint::PointLinear)
    {
        ZEffectPoint point(time, value, &line);
        point.pointType = type;
        auto &points = line.points();
        const ZEffectLine::Pos at = points.insert(std::prev(points.end()), point);
        line.sortPoints();
        return at;
    }
    int timeOf(const ZEffectLine::Hit &hit) { return hit.point == line.endPos() ? -1 : hit.point->time; }
    ZProgramItem program{QStringLiteral("{draw-test}"), QStringLiteral("p")};
    ZTimeLine *scale = nullptr;
    ZEffectLine line;
};
} // namespace

TEST_F(DrawFixture, ValuesMapIntoThePaneBetweenItsMargins)
{
    const ZEffectLine::VRange range(5, 105);
    EXPECT_DOUBLE_EQ(line.valueToY(50, range), 55);
    EXPECT_DOUBLE_EQ(line.valueToY(100, range), 5);
    EXPECT_DOUBLE_EQ(line.valueToY(0, range), 105);
    EXPECT_DOUBLE_EQ(line.yToValue(30, range), 75);
    const ZEffectLine::Pos key = add(1000, 20);
    EXPECT_EQ(key->panePosition(scale, 0, range), QPointF(100, 85));
    EXPECT_EQ(key->panePosition(scale, 500, range), QPointF(150, 85)) << "times count from the item's start";
}

TEST_F(DrawFixture, HitTestsFindKeyFramesFirstThenSegments)
{
    add(1000, 20); // (100, 85) in a 110 px pane
    add(2000, 80); // (200, 25)
    struct Case
    {
        QPoint mouse;
        ZEffectLine::HitKind kind;
        int time;
        const char *why;
    };
    const Case cases[] = {
        {{106, 87}, ZEffectLine::HitPoint, 1000, "Manhattan 8"},
        {{94, 83}, ZEffectLine::HitPoint, 1000, "on the other side"},
        {{200, 25}, ZEffectLine::HitPoint, 2000, "right on it"},
        {{153, 59}, ZEffectLine::HitLine, 1000, "5 px beside the straight segment"},
        {{154, 61}, ZEffectLine::HitNone, -1, "7 px beside it"},
    };
    for (const Case &c : cases) {
        const ZEffectLine::Hit hit = line.hitTest(scale, 110, c.mouse);
        EXPECT_EQ(hit.kind, c.kind) << c.why;
        EXPECT_EQ(timeOf(hit), c.time) << c.why;
        if (c.kind == ZEffectLine::HitLine) {
            EXPECT_GT(hit.parameter, 0.45) << c.why;
            EXPECT_LT(hit.parameter, 0.6) << c.why;
        }
    }
    // 7 right and 2 below is no key frame (9), though the flat line on its left is near
    const ZEffectLine::Hit beside = line.hitTest(scale, 110, QPoint(93, 87));
    EXPECT_NE(beside.kind, ZEffectLine::HitPoint);
    EXPECT_EQ(std::next(line.points().begin())->screenPos, QPointF(100, 85)) << "the test keeps the places";
}

TEST_F(DrawFixture, TheEarlierOfTwoNearKeyFramesWins)
{
    add(1000, 50);
    add(1050, 50); // 5 px on
    const ZEffectLine::Hit hit = line.hitTest(scale, 110, QPoint(104, 55));
    ASSERT_EQ(hit.kind, ZEffectLine::HitPoint);
    EXPECT_EQ(hit.point->time, 1000) << "earlier in time, though farther";
}

TEST_F(DrawFixture, ACurvedSegmentIsHitAlongTheCurve)
{
    add(1000, 0);
    add(2000, 100, ZEffectPoint::PointSmooth);
    add(3000, 0);
    const ZEffectLine::VRange range(5, 105);
    const ZEffectLine::Pos middle = std::next(line.points().begin(), 2);
    // A smooth point between equal neighbours has flat handles: the curve stays at its top there
    const QPointF top = middle->panePosition(scale, 0, range);
    ASSERT_EQ(top, QPointF(200, 5));
    const ZEffectLine::Hit near = line.hitTest(scale, 110, QPoint(191, 7));
    EXPECT_EQ(near.kind, ZEffectLine::HitLine);
    EXPECT_EQ(timeOf(near), 1000);
    EXPECT_GT(near.parameter, 0.8);
    // Off the chord but on the curve: a straight test would miss it
    int hits = 0;
    for (int y = 5; y < 60; ++y)
        hits += line.hitTest(scale, 110, QPoint(150, y)).kind == ZEffectLine::HitLine;
    EXPECT_GT(hits, 0);
    EXPECT_EQ(line.hitTest(scale, 110, QPoint(150, 55)).kind, ZEffectLine::HitNone) << "the chord is not the curve";
}

TEST_F(DrawFixture, TheCurveIsFlatPastItsLastKeyFrame)
{
    add(1000, 20);
    add(2000, 80); // y 25
    scale->setCurrentTime(5000);
    ASSERT_EQ(scale->currentTime(), 5000);
    QImage image(400, 110, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setPen(Qt::red);
        line.paintCurve(&painter, scale, ZEffectLine::VRange(5, 105));
    }
    for (int x : {0, 150, 399})
        EXPECT_EQ(image.pixelColor(x, 25), QColor(Qt::red)) << x;
    EXPECT_EQ(image.pixelColor(200, 85), QColor(Qt::black));
    // In view: a straight segment between the two and flat on both sides
    scale->setCurrentTime(0);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setPen(Qt::red);
        line.paintCurve(&painter, scale, ZEffectLine::VRange(5, 105));
    }
    EXPECT_EQ(image.pixelColor(20, 85), QColor(Qt::red)) << "flat from the left edge";
    EXPECT_EQ(image.pixelColor(150, 55), QColor(Qt::red)) << "mid segment";
    EXPECT_EQ(image.pixelColor(350, 25), QColor(Qt::red)) << "flat to the right edge";
    EXPECT_EQ(image.pixelColor(350, 85), QColor(Qt::black));
}

TEST_F(DrawFixture, SelectedKeyFramesDrawYellowTheOthersBlue)
{
    const ZEffectLine::Pos first = add(1000, 50);
    add(2000, 50);
    line.select(first);
    QImage image(400, 110, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        line.paintPoints(&painter, scale, ZEffectLine::VRange(5, 105));
    }
    const QColor selected = image.pixelColor(100, 55);
    const QColor other = image.pixelColor(200, 55);
    EXPECT_GT(selected.red(), 200);
    EXPECT_GT(selected.green(), 150);
    EXPECT_LT(selected.blue(), 100);
    EXPECT_GT(other.blue(), 200);
    EXPECT_LT(other.red(), 100);
    EXPECT_EQ(image.pixelColor(150, 55), QColor(Qt::black));
    // In a group row they sit on the middle line
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        line.paintInGroupRow(&painter, scale, 30);
    }
    EXPECT_GT(image.pixelColor(100, 15).red(), 200);
    EXPECT_GT(image.pixelColor(200, 15).blue(), 200);
}

TEST_F(DrawFixture, RangeLabelsStandOutsideTheItemsSpan)
{
    QImage image(400, 110, QImage::Format_RGB32);
    image.fill(Qt::black);
    scale->setCurrentTime(0);
    // Without an item the span is 0..0, at x 0: only the right side's texts show
    {
        QPainter painter(&image);
        line.paintRangeLabels(&painter, scale);
    }
    const auto inked = [&image](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                n += image.pixelColor(x, y) != QColor(Qt::black);
        return n;
    };
    EXPECT_GT(inked(5, 40, 0, 14), 0) << "the maximum at the top";
    EXPECT_GT(inked(5, 40, 96, 110), 0) << "the minimum at the bottom";
    EXPECT_EQ(inked(0, 5, 0, 110), 0);
    EXPECT_EQ(inked(5, 40, 30, 80), 0);
    EXPECT_EQ(line.attribute().text(line.displayMax()), "100%");
    const _Attribute decimals{"a", "%1%", 3, 0, 100, false};
    EXPECT_EQ(decimals.text(0), "0.00%");
}
