// The time scale of a program: conversions, zoom and scroll limits, the pointer by hand and during
// play on an injected clock, its announcement to the program, and the ruler drawn into an image.
#include <QImage>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramitem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "surfaces/timeline/widgets/ztimelineheader.h"
#include "base/core/zmessages.h"

namespace {
// Records the payloads of message 1266.
class PointProbe : public QObject
{
public:
    explicit PointProbe(QObject *from) { ZMsgEngine::instance()->subscribe(this, ZMsg::TimePointMoved, from); }
    ~PointProbe() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<QPair<int, int>> points;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto p = zmsg::read<ZMsg::TimePointMoved>(event))
            points.append({p->first, p->second});
    }
};

// A stopped program of 20 s with its own scale, 1000 px wide at 10 ms a pixel, on a test clock.
struct ScaleFixture : ::testing::Test
{
    ScaleFixture()
    {
        program.setDuration(20000);
        scale = program.timeLine();
        scale->refreshTimer()->stop();
        scale->setClock([this] { return now; });
        scale->setPlayTimeSource([this] { return playTime; });
        scale->setRange(1000);
        scale->setSpacing(10);
        QObject::connect(scale, &ZTimeLine::pointTimeChanged, [this](int a, int b) { moves.append({a, b}); });
    }
    ZProgramItem program{QStringLiteral("{scale-test}"), QStringLiteral("p")};
    ZTimeLine *scale = nullptr;
    qint64 now = 0;
    qint64 playTime = 0;
    QList<QPair<int, int>> moves;
};
} // namespace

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
    scale.setCurrentTime(0);
    EXPECT_EQ(scale.timeToX(1500), 150);
    EXPECT_EQ(scale.xToTime(150), 1500);
    EXPECT_EQ(scale.timeToX(1509), 150) << "truncated to whole pixels";
}

TEST_F(ScaleFixture, TheUpperZoomBoundWinsOnAShortProgram)
{
    program.setDuration(1000);
    scale->setSpacing(2.5);
    EXPECT_DOUBLE_EQ(scale->spacing(), 1.0) << "1000 ms on 1000 px";
    QSignalSpy ranged(scale, &ZTimeLine::rangeRanged);
    scale->setRange(1000);
    scale->setRange(500);
    EXPECT_EQ(ranged.count(), 1);
}

// The zoom is the program's: a zoom step lands in its pack, and a program made from the saved pack
// (through its bytes, as a project file holds it) opens at that zoom, not at the setting's
TEST(TimeScale, TheZoomIsSavedWithTheProgramAndComesBackWithIt)
{
    ZDataPack saved;
    {
        ZProgramItem program(QStringLiteral("{zoom-a}"), QStringLiteral("a"));
        program.setDuration(600000);
        program.timeLine()->setSpacing(40);
        EXPECT_DOUBLE_EQ(program.bindData().value(QStringLiteral("tl_spacing")).toDouble(), 40);
        program.timeLine()->setSpacing(program.timeLine()->spacing() * 0.5);
        bool ok = false;
        saved = ZDataPack::fromByteArray(program.bindData().toByteArray(), &ok);
        ASSERT_TRUE(ok);
    }
    ZProgramItem reopened(QStringLiteral("{zoom-b}"), QStringLiteral("b"));
    reopened.setDuration(600000);
    reopened.bind(saved);
    EXPECT_DOUBLE_EQ(reopened.timeLine()->spacing(), 20) << "the saved zoom, not the setting's 200";

    // A pack without a zoom (or a broken one) keeps the setting's
    ZProgramItem bare(QStringLiteral("{zoom-c}"), QStringLiteral("c"));
    ZDataPack none;
    none.setName(QStringLiteral("Program"));
    none.setValue(QStringLiteral("tl_spacing"), QStringLiteral("x"));
    bare.bind(none);
    EXPECT_DOUBLE_EQ(bare.timeLine()->spacing(), 200);
}

TEST_F(ScaleFixture, ScrollingStaysInsideTheProgram)
{
    QSignalSpy scrolled(scale, &ZTimeLine::currentTimeChanged);
    struct Case
    {
        int wanted;
        int got;
    };
    // 20000 ms, 10000 ms visible
    for (const Case &c : {Case{4000, 4000}, Case{50000, 10000}, Case{-300, 0}}) {
        scale->setCurrentTime(c.wanted);
        EXPECT_EQ(scale->currentTime(), c.got) << c.wanted;
    }
    EXPECT_EQ(scrolled.count(), 3);
    EXPECT_EQ(scale->endTime(), 10000);
    // A span longer than the program starts before zero
    scale->setSpacing(50);
    EXPECT_DOUBLE_EQ(scale->spacing(), 20);
    program.setDuration(5000);
    scale->setCurrentTime(100);
    EXPECT_EQ(scale->currentTime(), 5000 - 20000);
}

TEST_F(ScaleFixture, AHandMoveClampsSeeksAndSignalsEvenUnchanged)
{
    PointProbe probe(&program);
    scale->setPointTime(-50);
    scale->setPointTime(0);
    scale->setPointTime(25000);
    EXPECT_EQ(moves, (QList<QPair<int, int>>{{0, 0}, {0, 0}, {0, 20000}}));
    EXPECT_EQ(probe.points, moves) << "the program hears (last, point)";
    EXPECT_EQ(scale->lastTime(), 20000);
    scale->setPointTimeAtX(50);
    EXPECT_EQ(scale->pointTime(), scale->currentTime() + 500);
}

TEST_F(ScaleFixture, PlaybackFollowsWithoutSeekingAndTellsJumps)
{
    PointProbe probe(&program);
    program.setProgramPlaying(true);
    playTime = 1000;
    scale->slot_refreshPointTime();
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.last(), qMakePair(1000, 1000)) << "from 0 to 1000 at once is a jump";
    now += 40;
    playTime = 1040;
    scale->slot_refreshPointTime();
    EXPECT_EQ(moves.last(), qMakePair(1000, 1040));
    now += 40;
    playTime = 1040;
    scale->slot_refreshPointTime();
    EXPECT_EQ(moves.size(), 2) << "an unchanged position signals nothing";
    now += 40;
    playTime = 1000;
    scale->slot_refreshPointTime();
    EXPECT_EQ(moves.last(), qMakePair(1040, 1000)) << "a step back is no jump";
    // The pointer is visible (0..10000): a jump right of the span does not scroll
    scale->setCurrentTime(0);
    now += 40;
    playTime = 15000;
    scale->slot_refreshPointTime();
    EXPECT_EQ(moves.last(), qMakePair(15000, 15000));
    EXPECT_EQ(scale->currentTime(), 0);
    program.setProgramPlaying(false);
    playTime = 3000;
    scale->slot_refreshPointTime();
    EXPECT_EQ(scale->pointTime(), 15000) << "a stopped program leaves the pointer";
    EXPECT_TRUE(probe.points.isEmpty()) << "the playing program's files keep their frames";
}

TEST_F(ScaleFixture, ContinuousPlayOutOfTheSpanScrollsTwentyPixelsBehindThePointer)
{
    scale->slot_refreshPointTime1(9990);
    now += 40;
    scale->slot_refreshPointTime1(10030);
    EXPECT_EQ(moves.last(), qMakePair(9990, 10030));
    EXPECT_EQ(scale->currentTime(), 10030 - 200);
    // By hand from a visible pointer, clamped to the program
    scale->setPointTime(20000);
    EXPECT_EQ(scale->currentTime(), 10000);
}

TEST_F(ScaleFixture, FollowTimeMovesOnlyWhileTheSettingIsOn)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue("TimeLineFollow", false);
    scale->followTime(3000);
    EXPECT_TRUE(moves.isEmpty());
    config->setConfigValue("TimeLineFollow", true);
    scale->followTime(3000);
    EXPECT_EQ(scale->pointTime(), 3000);
}

TEST_F(ScaleFixture, TheRulerDrawsTicksAndLabelsOnlyUpToTheProgramsEnd)
{
    program.setDuration(3000);
    ZTimeLineHeader ruler;
    ruler.resize(801, 32);
    ruler.setTimeLine(scale);
    QResizeEvent resize(ruler.size(), QSize());
    QCoreApplication::sendEvent(&ruler, &resize);
    EXPECT_EQ(scale->range(), 800);
    scale->setSpacing(2.5); // 100 ms ticks, labels every 500 ms; 3000 ms end at x 1200
    scale->setCurrentTime(1500);
    ASSERT_EQ(scale->currentTime(), 1000) << "3000 - 800 px * 2.5";
    QImage image(ruler.size(), QImage::Format_RGB32);
    ruler.render(&image);
    const QColor tick(QStringLiteral("#999999"));
    const QColor ground(QStringLiteral("#1d1d1d"));
    // Tick at e = 1000 + k * 100 is at x = k * 40
    for (int k = 0; k <= 20; ++k) {
        const int x = k * 40;
        if (x < image.width())
            EXPECT_EQ(image.pixelColor(x, 28), tick) << "tick at " << 1000 + k * 100;
        if (x + 20 < image.width())
            EXPECT_EQ(image.pixelColor(x + 20, 28), ground);
    }
    // Past the end, no ticks: shorten the program under the same view
    program.setDuration(2000);
    ruler.render(&image);
    EXPECT_EQ(image.pixelColor(400, 28), tick) << "2000 ms at x 400";
    EXPECT_EQ(image.pixelColor(440, 28), ground) << "nothing past the duration";
    const auto inked = [&image, &ground](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 20; ++y)
                n += image.pixelColor(x, y) != ground;
        return n;
    };
    EXPECT_GT(inked(380, 420), 0) << "the label of 2000 ms";
    EXPECT_EQ(inked(280, 320), 0) << "no label at 1750 ms";
    EXPECT_EQ(inked(580, 620), 0) << "no label at 2500 ms, past the end";
}

TEST_F(ScaleFixture, ARulerClickAndDragMoveThePointer)
{
    ZTimeLineHeader ruler;
    ruler.resize(1001, 32);
    ruler.setTimeLine(scale);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(120, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&ruler, &press);
    EXPECT_EQ(scale->pointTime(), 1200);
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&ruler, &move);
    EXPECT_EQ(scale->pointTime(), 3000);
    QMouseEvent hover(QEvent::MouseMove, QPointF(500, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&ruler, &hover);
    EXPECT_EQ(scale->pointTime(), 3000) << "moving without the button leaves it";
}
