// The art-text renderer: its defaults and layout, the states an update runs through on a clock
// the test moves, the setters that reload or not, the stream form, and the painting checked at
// pixels.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFontInfo>
#include <QPainter>
#include <QSignalSpy>

#include "arttextfixture.h"
#include "kinds/items/arttext/zcolorfulword.h"
#include "kinds/items/arttext/zswitchanimations.h"
#include "kinds/items/arttext/zwordshadow.h"

using namespace ColorfulWord;
using namespace arttexttest;

namespace {

// A renderer on a clock the test moves, with a Latin font and a fixed switch.
class Renderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        word.setClock([this] { return clock.ms; });
        ZColorfulWordParam param = word.param();
        param.font = QFont(QStringLiteral("DejaVu Sans"), 40);
        param.size = QSize(400, 100);
        param.text = QStringLiteral("One\nTwo");
        param.animationIndex = 0;
        param.switchDuration = 1000;
        param.holdDuration = 2000;
        word.setParam(param);
    }

    // Advances the clock and makes one frame.
    bool step(qint64 ms)
    {
        clock.ms += ms;
        return word.update();
    }

    ManualClock clock;
    ZColorfulWord word;
};

TEST(RendererDefaults, ANewRendererHasTheDocumentedSettings)
{
    ZColorfulWord word;
    const ZColorfulWordParam param = word.param();
    EXPECT_EQ(param.font.family(), QStringLiteral("方正舒体"));
    EXPECT_EQ(param.font.pointSize(), 70);
    EXPECT_EQ(param.alignment, 132);
    EXPECT_EQ(param.switchDuration, 2000);
    EXPECT_EQ(param.holdDuration, 5000);
    EXPECT_EQ(param.size, QSize(1920, 300));
    EXPECT_EQ(param.text, QStringLiteral("请输入内容"));
    EXPECT_EQ(param.scrollStep, 5);
    EXPECT_EQ(param.scrollGap, 50);
    EXPECT_EQ(param.animationIndex, -1);
    EXPECT_EQ(word.image().size(), QSize(1920, 300));
    EXPECT_EQ(word.lineCount(), 1);
    EXPECT_TRUE(word.switchAnimation()) << "a random row was chosen at the layout";
    EXPECT_EQ(QFontInfo(param.font).family(), QStringLiteral("Noto Serif CJK SC")) << "the face that stands in";
}

TEST_F(Renderer, ACarriageReturnBecomesABlankAndALineFeedEndsTheLine)
{
    word.setText(QStringLiteral("a\r\nb"));
    ASSERT_EQ(word.lineCount(), 2);
    const QTextLine first = word.currentLine();
    EXPECT_EQ(first.textLength(), 3) << "the letter, the blank and the line separator";
    EXPECT_EQ(word.param().text, QStringLiteral("a\r\nb")) << "the stored text stays as given";

    word.setText(QString());
    EXPECT_EQ(word.lineCount(), 1) << "an empty text lays out one empty line";
}

TEST_F(Renderer, UpdateIsTrueOnEachSwitchFrameAndFalseHolding)
{
    QSignalSpy lines(&word, &ZColorfulWord::lineChanged);
    EXPECT_TRUE(step(0)) << "the first switch brings the first line in";
    EXPECT_EQ(word.previousLineIndex(), -1) << "over an empty leaving side";
    EXPECT_TRUE(step(600));
    // At the end of the switch the holding line is painted within the same update
    EXPECT_TRUE(step(400));
    EXPECT_GT(opaquePixels(word.image()), 50) << "the first line stands still";
    EXPECT_FALSE(step(1000));
    EXPECT_FALSE(step(999)) << "held for holdDuration";
    EXPECT_EQ(word.currentLineIndex(), 0);
    EXPECT_FALSE(step(1)) << "the hold ends: the switch is posted, not yet drawn";
    EXPECT_EQ(word.currentLineIndex(), 1);
    EXPECT_EQ(word.previousLineIndex(), 0);
    EXPECT_EQ(lines.count(), 1);
    EXPECT_TRUE(step(10));
    // The straight cut: the old line until half the switch, then the new one
    const QImage during = word.image();
    EXPECT_TRUE(step(600));
    EXPECT_NE(word.image(), during);
    EXPECT_TRUE(step(400));
    EXPECT_FALSE(step(2000));
    EXPECT_EQ(word.currentLineIndex(), 0) << "after the last line the first comes again";
}

TEST_F(Renderer, OnlyANewScrollFlagOrIndexReloadsEveryOtherSetterAlways)
{
    step(0);
    step(1000);
    ASSERT_FALSE(step(10)) << "holding";
    word.setAnimationIndex(0);
    EXPECT_FALSE(step(10)) << "the stored index does nothing";
    word.setScroll(false);
    EXPECT_FALSE(step(10));
    word.setText(word.param().text);
    EXPECT_TRUE(step(10)) << "an unchanged text still reloads and plays from the first line";
    EXPECT_EQ(word.currentLineIndex(), 0);
    word.setAnimationIndex(5);
    EXPECT_TRUE(step(10)) << "a new index reloads";

    // Scrolling: every update moves the strip and returns false
    word.setScroll(true);
    EXPECT_FALSE(step(10));
    EXPECT_EQ(word.param().scrollOffset, 5);
    EXPECT_FALSE(step(10));
    EXPECT_EQ(word.param().scrollOffset, 10);
    EXPECT_FALSE(word.param().scrollImage.isNull());

    // Back from scrolling: stopped on the first line until something plays it
    word.setScroll(false);
    const QImage still = word.image();
    EXPECT_GT(opaquePixels(still), 50);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(step(3000));
    EXPECT_EQ(word.image(), still);
    word.play();
    EXPECT_TRUE(step(10));
}

TEST_F(Renderer, TheScrollStripMovesLeftAndRepeatsAfterTheGap)
{
    ZColorfulWordParam param = word.param();
    param.scroll = true;
    param.text = QStringLiteral("I");
    param.scrollGap = 50;
    param.scrollStep = 7;
    word.setParam(param);
    const int strip = word.param().scrollImage.width();
    ASSERT_GT(strip, 50);
    step(0);
    const QImage first = word.image();
    step(0);
    const QImage second = word.image();
    ASSERT_GT(opaquePixels(first, 128), 20);
    int moved = 0, kept = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x + 7 < first.width(); ++x) {
            moved += second.pixel(x, y) == first.pixel(x + 7, y) ? 1 : 0;
            kept += second.pixel(x, y) == first.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(moved, (first.width() - 7) * first.height()) << "the text moves left by the step";
    EXPECT_LT(kept, moved);
    // Repeated after the strip's width: text, then the gap of background
    int copies = 0;
    for (int x = 0; x < first.width(); x += strip)
        copies += qAlpha(first.pixel(x, first.height() / 2)) == qAlpha(first.pixel(x + strip < first.width() ? x + strip : x, first.height() / 2)) ? 1 : 0;
    EXPECT_GT(copies, 1);
    for (int i = 0; i < 200; ++i)
        step(0);
    EXPECT_GE(word.param().scrollOffset, 0);
    EXPECT_LT(word.param().scrollOffset, strip) << "the offset wraps at the strip's width";

    // An empty strip keeps offset 0 and a clear frame
    param.text.clear();
    param.scrollGap = 0;
    word.setParam(param);
    step(0);
    EXPECT_EQ(word.param().scrollOffset, 0);
    EXPECT_EQ(opaquePixels(word.image()), 0);
}

TEST_F(Renderer, ANewSizeGivesANewFrameAndTheSizeIsHeldToTheLargestScreen)
{
    ZColorfulWordParam param = word.param();
    param.size = QSize(300, 60);
    word.setParam(param);
    EXPECT_EQ(word.image().size(), QSize(300, 60));
    EXPECT_EQ(word.currentLine().width(), 300) << "laid out to the new width";
    param.size = QSize(100000, -5);
    word.setParam(param);
    EXPECT_EQ(word.param().size, QSize(3840, 1));
    EXPECT_EQ(word.image().size(), QSize(3840, 1));
}

TEST(RendererStream, TheRecordRoundTripsAllButTheScrollStrip)
{
    ZColorfulWordParam param;
    param.text = QStringLiteral("甲\n乙");
    param.alignment = 0x81;
    param.animationIndex = 7;
    param.switchDuration = 1500;
    param.backgroundColor = QColor(1, 2, 3, 4);
    param.textureImage = QImage(4, 4, QImage::Format_ARGB32);
    param.textureImage.fill(Qt::green);
    param.brush = QBrush(Qt::red);
    param.outline = true;
    param.outlinePen = QPen(Qt::blue, 4);
    param.shadow = true;
    param.shadowOffsetX = 3;
    param.shadowOffsetY = -2;
    param.shadowRadius = 5.5;
    param.shadowColor = Qt::yellow;
    param.holdDuration = 900;
    param.size = QSize(640, 120);
    param.underline = true;
    param.scroll = true;
    param.scrollOffset = 12;
    param.scrollStep = 3;
    param.scrollGap = 70;
    param.scrollImage = QImage(8, 8, QImage::Format_ARGB32);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << param;
    }
    ZColorfulWordParam back;
    back.scrollImage = QImage(2, 2, QImage::Format_ARGB32);
    QDataStream in(bytes);
    ASSERT_TRUE(readParam(in, back));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(back.text, param.text);
    EXPECT_EQ(back.alignment, 0x81);
    EXPECT_EQ(back.animationIndex, 7);
    EXPECT_EQ(back.switchDuration, 1500);
    EXPECT_EQ(back.backgroundColor, param.backgroundColor);
    EXPECT_EQ(back.textureImage.size(), QSize(4, 4));
    EXPECT_EQ(back.brush, param.brush);
    EXPECT_EQ(back.outlinePen, param.outlinePen);
    EXPECT_TRUE(back.outline && back.shadow && back.underline && back.scroll);
    EXPECT_EQ(back.shadowOffsetY, -2);
    EXPECT_EQ(back.shadowRadius, 5.5);
    EXPECT_EQ(back.shadowColor, QColor(Qt::yellow));
    EXPECT_EQ(back.holdDuration, 900);
    EXPECT_EQ(back.size, QSize(640, 120));
    EXPECT_EQ(back.scrollOffset, 12);
    EXPECT_EQ(back.scrollStep, 3);
    EXPECT_EQ(back.scrollGap, 70);
    EXPECT_EQ(back.scrollImage.size(), QSize(2, 2)) << "the strip is no part of the stream";

    // A cut record changes nothing
    ZColorfulWordParam kept;
    QDataStream cut(bytes.left(bytes.size() / 2));
    EXPECT_FALSE(readParam(cut, kept));
    EXPECT_EQ(kept.text, ZColorfulWordParam().text);
}

TEST(RendererPainting, GradientAnglesAndTheirSpread)
{
    EXPECT_EQ(ZColorfulWord::gradientAngle(QPointF(0, 0), QPointF(10, 0)), 0);
    EXPECT_EQ(ZColorfulWord::gradientAngle(QPointF(0, 0), QPointF(0, 10)), 90);
    EXPECT_EQ(ZColorfulWord::gradientAngle(QPointF(10, 0), QPointF(0, 0)), 180);
    EXPECT_EQ(ZColorfulWord::gradientAngle(QPointF(0, 10), QPointF(0, 0)), 270);
    EXPECT_EQ(ZColorfulWord::gradientAngle(QPointF(0, 0), QPointF(10, 10)), 45);
    const QGradientStops stops{{0, Qt::black}, {1, Qt::white}};
    const QLinearGradient across = ZColorfulWord::makeLinearGradient(QRect(0, 0, 200, 50), stops, 0);
    EXPECT_EQ(across.start(), QPointF(0, 0));
    EXPECT_EQ(across.finalStop(), QPointF(200, 0)) << "from the left edge to the right at the top";
    const QLinearGradient down = ZColorfulWord::makeLinearGradient(QRect(0, 0, 200, 50), stops, 90);
    EXPECT_EQ(down.finalStop().y() - down.start().y(), 50);
    EXPECT_EQ(down.finalStop().x(), down.start().x());
    EXPECT_EQ(ZColorfulWord::gradientAngle(down.start(), down.finalStop()), 90);
    const QLinearGradient up = ZColorfulWord::makeLinearGradient(QRect(0, 0, 200, 50), stops, 270);
    EXPECT_EQ(ZColorfulWord::gradientAngle(up.start(), up.finalStop()), 270);
}

TEST_F(Renderer, ALineEndingInBlanksGetsAWholeWidthBarBelowTheTrimmedText)
{
    ZColorfulWordParam param = word.param();
    param.text = QStringLiteral("ab     ");
    param.underline = true;
    param.alignment = 0x81;
    word.setParam(param);
    const QImage withBar = word.staticLineImage(0);
    param.underline = false;
    word.setParam(param);
    const QImage without = word.staticLineImage(0);
    const QRect text = inkBox(without, 100);
    const QRect all = inkBox(withBar, 100);
    ASSERT_FALSE(text.isNull());
    EXPECT_GT(all.width(), text.width() * 2) << "the bar runs under the blanks too";
    EXPECT_GE(all.bottom(), text.bottom()) << "below the trimmed text";
}

TEST_F(Renderer, TheMissingLineIsATransparentHundredSquare)
{
    for (SwitchSide side : {OutSide, InSide}) {
        const QImage &missing = word.lineImage(-1, side, 500);
        EXPECT_EQ(missing.size(), QSize(100, 100));
        EXPECT_EQ(opaquePixels(missing), 0);
    }
}

TEST(DropShadow, RadiusZeroIsHardAndHalfAlphaIsHalfAsOpaque)
{
    QImage shape(40, 40, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter(&shape).fillRect(QRect(5, 5, 10, 10), Qt::red);
    auto shadowed = [&shape](double radius, QColor color) {
        QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        drawShadow(&painter, shape, QPoint(12, 12), radius, color);
        painter.end();
        return target;
    };
    const QImage hard = shadowed(0, Qt::white);
    EXPECT_EQ(hard.pixel(20, 20), qRgba(255, 255, 255, 255)) << "inside the moved shape";
    EXPECT_EQ(qAlpha(hard.pixel(28, 28)), 0) << "a hard edge";
    EXPECT_EQ(QColor(hard.pixel(8, 8)), QColor(Qt::red)) << "the picture on top, unchanged";
    const QImage half = shadowed(0, QColor(255, 255, 255, 128));
    EXPECT_NEAR(qAlpha(half.pixel(20, 20)), 128, 1);
    const QImage soft = shadowed(6, Qt::white);
    EXPECT_GT(qAlpha(soft.pixel(28, 28)), 0) << "a blurred edge";

    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    drawShadow(&painter, QImage(), QPoint(1, 1), 3, Qt::white);
    painter.end();
    EXPECT_EQ(opaquePixels(target), 0) << "an empty picture draws nothing";
}

TEST_F(Renderer, EveryNamedSwitchDrawsAFrameThroughItsWholeDuration)
{
    registerSwitchAnimations();
    for (int row = 0; row < switchAnimations().size(); ++row) {
        word.setAnimationIndex(row);
        for (int t = 0; t <= 1000; t += 250)
            EXPECT_TRUE(step(t == 0 ? 0 : 250)) << "row " << row << " at " << t;
        EXPECT_GT(opaquePixels(word.image()), 50) << "row " << row << " ends on its line";
    }
}

} // namespace
