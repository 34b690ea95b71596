// The line animations of the art text and the named line switches: windows, staggering, the
// shape masks and the recipes of the list.

#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>

#include "arttextfixture.h"
#include "kinds/items/arttext/zcombinedanimation.h"
#include "kinds/items/arttext/zcomposeanimations.h"
#include "kinds/items/arttext/zlineanimations.h"
#include "kinds/items/arttext/zshapefillanimation.h"
#include "kinds/items/arttext/zswitchanimation.h"
#include "kinds/items/arttext/zswitchanimations.h"
#include "kinds/items/arttext/zwordanimations.h"

using namespace ColorfulWord;
using namespace arttexttest;

namespace {

QImage opaque(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(SwitchWindows, OutAndInRunOverTheirShareOfTheDurationWithInclusiveBounds)
{
    ZSwitchAnimation half;
    half.setDuration(2000);
    half.setOut(QSharedPointer<ZStraightCutAnimation>::create(DirectionOut), 0.5);
    half.setIn(QSharedPointer<ZStraightCutAnimation>::create(DirectionIn), 0.5);
    EXPECT_DOUBLE_EQ(half.progress(OutSide, 500), 0.5) << "t / (D · outEnd)";
    EXPECT_DOUBLE_EQ(half.progress(InSide, 1500), 0.5) << "(t − D · inStart) / (D − D · inStart)";
    struct Case
    {
        double t;
        bool out;
        bool in;
    };
    for (const Case &c : {Case{0, true, false}, Case{999, true, false}, Case{1000, true, true},
                          Case{1001, false, true}, Case{2000, false, true}, Case{2001, false, false}}) {
        EXPECT_EQ(half.inWindow(OutSide, c.t), c.out) << c.t;
        EXPECT_EQ(half.inWindow(InSide, c.t), c.in) << c.t;
    }

    // Drawn: the old line to half the duration, the new one from half on, both at half (new on top)
    const QImage red = opaque(10, 10, Qt::red), blue = opaque(10, 10, Qt::blue);
    auto composeAt = [&](double t) {
        QImage frame(10, 10, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        half.drawCompose(&painter, t, red, OutSide);
        half.drawCompose(&painter, t, blue, InSide);
        painter.end();
        return frame.pixel(5, 5);
    };
    EXPECT_EQ(composeAt(999), qRgb(255, 0, 0));
    EXPECT_EQ(composeAt(1000), qRgb(0, 0, 255));
    EXPECT_EQ(composeAt(1500), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(composeAt(2001)), 0) << "out of both windows nothing is drawn";
}

TEST(WordAnimations, StaggerGivesEachCharacterItsWindowAndMovesFromAViewportAway)
{
    for (int k = 0; k < 10; ++k) {
        double from = 0, to = 0;
        ZWordAnimation::wordWindow(0.8, k, 10, from, to);
        EXPECT_NEAR(from, 0.02 * k, 1e-12);
        EXPECT_NEAR(to, 0.02 * k + 0.8, 1e-12);
        ZWordAnimation::wordWindow(-0.8, k, 10, from, to);
        EXPECT_NEAR(from, 0.02 * (10 - k), 1e-12) << "a negative stagger runs from the last character";
    }
    double from = 0, to = 0;
    ZWordAnimation::wordWindow(1, 3, 10, from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 1);

    QImage frame(200, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    ZMoveWordAnimation move(DirectionIn);
    move.setDirection(2);
    move.setStagger(1);
    ZWordOption option{QRectF(10, 30, 20, 20), 1, 0};
    move.drawWord(&painter, 0, 1, 0, option);
    EXPECT_EQ(option.rect, QRectF(10, -50, 20, 20)) << "one viewport height above its place";
    option.rect = QRectF(10, 30, 20, 20);
    move.drawWord(&painter, 0, 1, 1, option);
    EXPECT_EQ(option.rect, QRectF(10, 30, 20, 20)) << "in place at the end";

    ZFadeWordAnimation fade(DirectionOut);
    fade.setStagger(1);
    fade.drawWord(&painter, 0, 1, 0.25, option);
    EXPECT_DOUBLE_EQ(painter.opacity(), 0.75);
}

TEST(ShapeFill, RandomSquaresAreShuffledAtEveryPrepareAndTheLastReachesHalf)
{
    const QImage frame = opaque(400, 210);
    ZShapeFillAnimation squares(DirectionIn);
    squares.setShape(9);
    squares.prepare(frame);
    const QVector<int> first = squares.cellOrder();
    ASSERT_EQ(first.size(), 20 * 11) << "20-pixel cells, the last row cut";
    QSet<int> cells(first.cbegin(), first.cend());
    EXPECT_EQ(cells.size(), first.size()) << "every cell once";
    bool shuffledAnew = false;
    for (int i = 0; i < 5 && !shuffledAnew; ++i) {
        squares.prepare(frame);
        shuffledAnew = squares.cellOrder() != first;
    }
    EXPECT_TRUE(shuffledAnew);

    QImage picture = frame;
    squares.drawFill(picture, 1.0);
    const int last = squares.cellOrder().last();
    const int firstCell = squares.cellOrder().first();
    auto alphaOf = [&](int cell) { return qAlpha(squares.mask().pixel((cell % 20) * 20 + 5, (cell / 20) * 20 + 5)); };
    EXPECT_NEAR(alphaOf(last), 128, 2) << "its window runs to 1 + 1/n";
    EXPECT_EQ(alphaOf(firstCell), 255);
}

TEST(ShapeFill, WheelsAreEmptyAtTheStartAndFullAtTheEndAndUnknownShapesDrawNothing)
{
    for (int shape : {10, 11, 12}) {
        ZShapeFillAnimation wheel(DirectionIn);
        wheel.setShape(shape);
        wheel.prepare(opaque(120, 60));
        QImage at0 = opaque(120, 60);
        wheel.drawFill(at0, 0);
        EXPECT_EQ(opaquePixels(at0), 0) << "shape " << shape;
        QImage at1 = opaque(120, 60);
        wheel.drawFill(at1, 1);
        EXPECT_EQ(opaquePixels(at1, 254), 120 * 60) << "shape " << shape;
        QImage half = opaque(120, 60);
        wheel.drawFill(half, 0.5);
        EXPECT_GT(opaquePixels(half), 0);
        EXPECT_LT(opaquePixels(half), 120 * 60);
        // Converging flips the progress: full at 0
        ZShapeFillAnimation converge(DirectionIn);
        converge.setShape(shape);
        converge.setExpand(0);
        QImage flipped = opaque(120, 60);
        converge.drawFill(flipped, 0);
        EXPECT_EQ(opaquePixels(flipped), 0) << "entering and converging keeps the picture outside the full mask";
    }
    for (int shape : {-1, 13}) {
        ZShapeFillAnimation none(DirectionOut);
        none.setShape(shape);
        QImage picture = opaque(50, 50);
        none.drawFill(picture, 0.5);
        EXPECT_EQ(opaquePixels(none.mask()), 0) << "shape " << shape;
        EXPECT_EQ(opaquePixels(picture), 50 * 50) << "leaving and expanding keeps all outside an empty mask";
    }
}

TEST(ShapeFill, BandsGrowFromTheCentreAndWipesFromTheEdge)
{
    ZShapeFillAnimation band(DirectionIn);
    band.setShape(2);
    QImage picture = opaque(200, 100);
    band.drawFill(picture, 0.5);
    EXPECT_GT(qAlpha(picture.pixel(100, 50)), 200) << "the centre is revealed";
    EXPECT_LT(qAlpha(picture.pixel(100, 2)), 30) << "the top edge is not yet";

    ZShapeFillAnimation wipe(DirectionIn);
    wipe.setShape(5);
    QImage wiped = opaque(200, 100);
    wipe.drawFill(wiped, 0.4);
    EXPECT_GT(qAlpha(wiped.pixel(100, 20)), 150) << "from the top edge down";
    EXPECT_LT(qAlpha(wiped.pixel(100, 95)), 30);
}

TEST(CombinedAnimation, PartsTakeOnlyTheirLevelAndWindow)
{
    ZCombinedAnimation all(DirectionIn);
    auto fade = QSharedPointer<ZFadeAnimation>::create(DirectionIn);
    auto move = QSharedPointer<ZMoveLineAnimation>::create(DirectionIn);
    move.data()->setDistance(100);
    all.add(fade, 0, 0.5);
    all.add(move, 0, 1);
    EXPECT_EQ(all.level(), ComposeLevel | LineLevel);
    QImage frame(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    QRectF rect(0, 0, 50, 10);
    all.drawCompose(&painter, 0.25, rect);
    EXPECT_DOUBLE_EQ(painter.opacity(), 0.5) << "the fade's own progress is (p − start) / (end − start)";
    EXPECT_EQ(rect, QRectF(0, 0, 50, 10)) << "the line move is skipped at the compose level";
    painter.setOpacity(1);
    all.drawCompose(&painter, 0.75, rect);
    EXPECT_DOUBLE_EQ(painter.opacity(), 1) << "outside the fade's window";
    all.drawLine(&painter, 0.75, rect);
    EXPECT_EQ(rect, QRectF(-25, 0, 50, 10)) << "the line move in whole pixels, a quarter still to go";
}

TEST(NamedSwitches, ThirtyEightRowsInTheirOrderEachCallNewObjects)
{
    registerSwitchAnimations();
    const QList<ZSwitchAnimationEntry> &list = switchAnimations();
    ASSERT_EQ(list.size(), 38);
    EXPECT_EQ(list.at(0).name, QStringLiteral("直切"));
    EXPECT_EQ(list.at(1).name, QStringLiteral("上入下出"));
    EXPECT_EQ(list.at(24).name, QStringLiteral("随机方格"));
    EXPECT_EQ(list.at(37).name, QStringLiteral("旋转进入"));
    registerSwitchAnimations();
    EXPECT_EQ(list.size(), 38) << "filled once";

    for (const ZSwitchAnimationEntry &row : list) {
        const QSharedPointer<ZSwitchAnimation> a = row.factory();
        const QSharedPointer<ZSwitchAnimation> b = row.factory();
        ASSERT_TRUE(a && a->in() && a->out()) << qPrintable(row.name);
        EXPECT_NE(a->in(), b->in()) << qPrintable(row.name);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->duration(), 2000);
        EXPECT_EQ(a->in()->direction(), DirectionIn);
        EXPECT_EQ(a->out()->direction(), DirectionOut);
    }

    // The pairs that share a factory differ in the bound value
    struct ShapeRow
    {
        int row;
        int shape;
        int expand;
        double inStart;
        double outEnd;
    };
    for (const ShapeRow &r : {ShapeRow{10, 2, 1, 0, 1}, ShapeRow{11, 2, 0, 0, 1}, ShapeRow{18, 7, 1, 0.5, 0.5},
                              ShapeRow{28, 10, 0, 0.5, 0.5}, ShapeRow{29, 11, 1, 0, 1}, ShapeRow{32, 12, 0, 0, 1}}) {
        const QSharedPointer<ZSwitchAnimation> made = list.at(r.row).factory();
        for (const QSharedPointer<ZAnimation> &side : {made->in(), made->out()}) {
            auto *fill = qobject_cast<ZShapeFillAnimation *>(side.data());
            ASSERT_TRUE(fill) << r.row;
            EXPECT_EQ(fill->shape(), r.shape) << r.row;
            EXPECT_EQ(fill->expand(), r.expand) << r.row;
        }
        EXPECT_EQ(made->inStart(), r.inStart);
        EXPECT_EQ(made->outEnd(), r.outEnd);
    }
    const QSharedPointer<ZSwitchAnimation> squares = list.at(24).factory();
    auto *fill = qobject_cast<ZShapeFillAnimation *>(squares->in().data());
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->shape(), 9);
    EXPECT_EQ(fill->expand(), 1) << "random squares keep the default expand";
    auto *scrollAndFade = qobject_cast<ZCombinedAnimation *>(squares->out().data());
    ASSERT_TRUE(scrollAndFade);
    ASSERT_EQ(scrollAndFade->parts().size(), 2);
    auto *scroll = qobject_cast<ZScrollAnimation *>(scrollAndFade->parts().at(0).animation.data());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->scrollDirection(), 3);

    for (int row : {2, 3}) {
        const QSharedPointer<ZSwitchAnimation> made = list.at(row).factory();
        for (const QSharedPointer<ZAnimation> &side : {made->in(), made->out()}) {
            auto *parts = qobject_cast<ZCombinedAnimation *>(side.data());
            ASSERT_TRUE(parts);
            auto *word = qobject_cast<ZMoveWordAnimation *>(parts->parts().at(0).animation.data());
            ASSERT_TRUE(word);
            EXPECT_EQ(word->stagger(), row == 2 ? -0.8 : 0.8) << "左入右出 −0.8, 右入左出 0.8";
        }
    }
    const QSharedPointer<ZSwitchAnimation> inLeft = list.at(2).factory();
    auto *inParts = qobject_cast<ZCombinedAnimation *>(inLeft->in().data());
    EXPECT_EQ(qobject_cast<ZMoveWordAnimation *>(inParts->parts().at(0).animation.data())->moveDirection(), 0);
    EXPECT_EQ(qobject_cast<ZMoveLineAnimation *>(inParts->parts().at(1).animation.data())->moveDirection(), 1);
}

} // namespace
