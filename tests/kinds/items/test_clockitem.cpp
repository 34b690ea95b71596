// The digital clock: its text and picture at an injected moment, its size and pacing, and on the
// real engine the canvas showing the digits of the moment, changing when the moment changes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QThread>
#include <atomic>
#include <memory>

#include "engine/core/izorvanemedia.h"
#include "kindengine.h"
#include "rectsengine.h"
#include "kinds/items/clock/st_clockmediastru.h"
#include "kinds/items/clock/zclockmediaitem.h"
#include "kinds/items/numclock/znumclockmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowclock.h"

using namespace rectstest;
using kindstest::InjectedTime;

namespace {

QDateTime at(int day, int h, int m, int s)
{
    return QDateTime(QDate(2026, 3, day), QTime(h, m, s));
}

// Only the time, in a font whose digits are all as wide, white on transparent.
st_ClockMediaStru timeOnly()
{
    st_ClockMediaStru settings = ZNumClockMediaItem::newClockSettings();
    settings._bDate = false;
    settings._fmtOfTime = QStringLiteral("hh:mm:ss");
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(28);
    settings.font = font;
    return settings;
}

std::unique_ptr<ZClockMediaItem> newClock()
{
    return std::unique_ptr<ZClockMediaItem>(ZClockMediaItem::create(nullptr, ZSafeObjectRegistry::createGuid()));
}

} // namespace

TEST(ClockItem, ANewClockShowsTheDateTwoBlanksAndTheTimeInWhiteOnTransparent)
{
    InjectedTime time;
    std::unique_ptr<ZClockMediaItem> clock = newClock();
    EXPECT_EQ(clock->clockStyle(), 1);
    const st_ClockMediaStru settings = clock->settings();
    EXPECT_EQ(settings.font.family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(settings.font.pointSize(), 40);
    EXPECT_EQ(settings._color, QColor(255, 255, 255, 255));
    EXPECT_EQ(settings._bkgColor.alpha(), 0);
    EXPECT_FALSE(settings._bLunarDate);
    const QString text = ZClockMediaItem::clockText(settings, at(5, 10, 20, 30));
    EXPECT_EQ(text, QStringLiteral("2026年03月05日  10:20:30 "));

    // The picture: the text's width + 20 by its line height + 20, the record and the item's size
    const QImage picture = clock->drawPicture();
    const QFontMetrics metrics(settings.font);
    EXPECT_EQ(picture.size(), QSize(metrics.horizontalAdvance(text) + 20, metrics.height() + 20));
    EXPECT_EQ(clock->settings()._iWidth, picture.width());
    EXPECT_EQ(clock->settings()._iHeight, picture.height());
    EXPECT_EQ(clock->info().width, picture.width());
    EXPECT_EQ(clock->info().height, picture.height());
    EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0) << "the ground stays transparent";
    int white = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            white += picture.pixel(x, y) == 0xffffffffu ? 1 : 0;
    EXPECT_GT(white, 100) << "the text is drawn in opaque white";
}

TEST(ClockItem, TheWeekdayIsInTheProgramsLanguageAndTheLunarYearHoldsTheDate)
{
    InjectedTime time;
    st_ClockMediaStru settings = ZNumClockMediaItem::newClockSettings();
    settings._bWeek = true;
    settings._bLunarDate = true;
    // 10 February 2026, a Tuesday, lies before the lunar new year of 17 February
    EXPECT_EQ(ZClockMediaItem::clockText(settings, QDateTime(QDate(2026, 2, 10), QTime(10, 20, 30))),
              QStringLiteral("2026年02月10日 乙巳[蛇]年腊月廿三  10:20:30 星期二"));
    settings._bMultiLine = true;
    settings._bDate = false;
    settings._bTime = false;
    EXPECT_EQ(ZClockMediaItem::clockText(settings, QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0))),
              QStringLiteral("丙午[马]年正月十三\r\n星期日\r\n"));
}

TEST(ClockItem, TheOffsetsShiftTheShownMomentBackOrAhead)
{
    InjectedTime time;
    std::unique_ptr<ZClockMediaItem> clock = newClock();
    st_ClockMediaStru settings = clock->settings();
    settings._iDayDiff = 1;
    settings._timeDiff = QTime(1, 30, 0);
    settings._bAdvance = true;
    clock->applySettings(settings);
    const QDateTime moment = at(5, 0, 30, 0);
    EXPECT_EQ(ZClockMediaItem::clockText(clock->settings(), moment), QStringLiteral("2026年03月03日  23:00:00 "))
        << "yesterday, one and a half hours behind (over midnight)";
    settings._bAdvance = false;
    clock->applySettings(settings);
    EXPECT_EQ(ZClockMediaItem::clockText(clock->settings(), moment), QStringLiteral("2026年03月06日  02:00:00 "));

    // The drawing takes the show clock's moment: the picture follows the injected time
    time.set(moment);
    const QImage ahead = clock->drawPicture();
    settings._iDayDiff = 0;
    settings._timeDiff = QTime(0, 0, 0);
    clock->applySettings(settings);
    time.set(at(6, 2, 0, 0));
    EXPECT_EQ(clock->drawPicture(), ahead) << "the same text as the shifted moment";
    time.set(at(6, 2, 0, 1));
    EXPECT_NE(clock->drawPicture(), ahead);
}

TEST(ClockItem, LinesAndAnEmptyClockSizeThePicture)
{
    InjectedTime time;
    std::unique_ptr<ZClockMediaItem> clock = newClock();
    st_ClockMediaStru settings = clock->settings();
    settings._bMultiLine = true;
    settings._bWeek = true;
    clock->applySettings(settings);
    const QString text = ZClockMediaItem::clockText(clock->settings(), at(5, 10, 20, 30));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << qPrintable(text);
    EXPECT_TRUE(lines.last().isEmpty());
    const QFontMetrics metrics(settings.font);
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    EXPECT_EQ(clock->drawPicture().size(), QSize(widest + 20, 3 * (metrics.height() + 20)));

    // Every part off, no prefix: 20 pixels wide, one line high, all of it the ground colour
    settings = clock->settings();
    settings._bMultiLine = false;
    settings._bDate = settings._bTime = settings._bWeek = settings._bLunarDate = false;
    settings._bkgColor = QColor(0, 0, 255, 255);
    clock->applySettings(settings);
    const QImage empty = clock->drawPicture();
    EXPECT_EQ(empty.size(), QSize(20, metrics.height() + 20));
    bool allBlue = true;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            allBlue = allBlue && empty.pixel(x, y) == 0xff0000ffu;
    EXPECT_TRUE(allBlue);
    EXPECT_EQ(clock->info().width, 20);
}

TEST(ClockItem, TheSizeMarkFallsAtTheFirstDrawingThatKeepsTheWidthAndStaysDown)
{
    InjectedTime time;
    std::unique_ptr<ZClockMediaItem> clock = newClock();
    EXPECT_TRUE(clock->isSizeChanged()) << "new, from the default font to the clock's";
    clock->drawPicture();
    EXPECT_FALSE(clock->isSizeChanged());
    st_ClockMediaStru settings = clock->settings();
    settings.font.setPointSize(60);
    clock->applySettings(settings);
    EXPECT_FALSE(clock->isSizeChanged()) << "nothing sets it again";
    EXPECT_EQ(clock->info().width, clock->drawPicture().width()) << "the size follows all the same";
}

TEST(ClockItem, FramesComeAtMostFiveTimesASecondAndOnlyFromADigitalClock)
{
    InjectedTime time;
    std::unique_ptr<ZClockMediaItem> clock = newClock();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(clock->currentImage(nullptr), clock->drawPicture());
    EXPECT_GE(timer.elapsed(), 3 * 200 - 5) << "each frame waits 200 ms";

    // A clock of another style draws nothing and serves nothing
    ZClockMediaItem plain(0x800, ZSafeObjectRegistry::createGuid(), QStringLiteral("plain"));
    EXPECT_EQ(plain.clockStyle(), 0);
    EXPECT_TRUE(plain.drawPicture().isNull());
    EXPECT_TRUE(plain.currentImage(nullptr).isNull());
}

namespace {

class ClockEngine : public kindstest::KindEngine
{
protected:
    // A program file item holding the clock's engine object, its picture drawn whole at the
    // canvas's top left corner, as the program places media
    ZRenderRectBase *placeClock()
    {
        std::unique_ptr<ZClockMediaItem> made = newClock();
        made->applySettings(timeOnly());
        clock = made.get();
        size = QSize(clock->info().width, clock->info().height);
        return place(made.release(), 0, 0, size.width(), size.height());
    }

    // What the canvas shows of the clock at the moment: its picture over the canvas's black
    QImage expectedAt(const QDateTime &moment)
    {
        time.set(moment);
        QImage expected(320, 180, QImage::Format_ARGB32);
        expected.fill(Qt::black);
        QPainter(&expected).drawImage(0, 0, clock->drawPicture());
        return expected;
    }

    // Pixels of the clock's area that differ by more than a little
    int differences(const QImage &a, const QImage &b) const
    {
        int count = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                if (qAbs(qRed(p) - qRed(q)) > 40 || qAbs(qGreen(p) - qGreen(q)) > 40 || qAbs(qBlue(p) - qBlue(q)) > 40)
                    ++count;
            }
        }
        return count;
    }

    // Runs frames until the canvas shows the expected picture (a few edge pixels may differ)
    bool showsWithin(const QImage &expected, int timeoutMs, int *left)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            *left = differences(view(canvas), expected);
            if (*left <= size.width() * size.height() / 100)
                return true;
            QThread::msleep(20);
        } while (timer.elapsed() < timeoutMs);
        return false;
    }

    InjectedTime time;
    // Owned by the fixture's item
    ZClockMediaItem *clock = nullptr;
    QSize size;
};

} // namespace

TEST_F(ClockEngine, TheCanvasShowsTheDigitsOfTheMomentAndFollowsTheClock)
{
    ZRenderRectBase *rect = placeClock();
    ASSERT_NE(rect, nullptr) << "the clock's engine object was made";
    ASSERT_LT(size.width(), 320);
    const QImage first = expectedAt(at(5, 11, 11, 11));
    const QImage second = expectedAt(at(5, 8, 40, 58));
    const int apart = differences(first, second);
    ASSERT_GT(apart, size.width() * size.height() / 20) << "the two moments look different";

    time.set(at(5, 11, 11, 11));
    int left = 0;
    EXPECT_TRUE(showsWithin(first, 15000, &left)) << left << " pixels differ from the clock at 11:11:11";
    time.set(at(5, 8, 40, 58));
    EXPECT_TRUE(showsWithin(second, 15000, &left)) << left << " pixels differ from the clock at 08:40:58";
    EXPECT_GT(differences(view(canvas), first), apart / 2) << "the first digits are gone";

    // New settings: the rectangle takes the new picture size
    st_ClockMediaStru settings = clock->settings();
    settings._prefixStr = QStringLiteral(">>");
    clock->applySettings(settings);
    EXPECT_EQ(rect->info().size, QSize(clock->info().width, clock->info().height));
    EXPECT_GT(clock->info().width, size.width());
}

TEST_F(ClockEngine, ASecondHolderOfTheClockKeepsItsPictureGoing)
{
    ZRenderRectBase *rect = placeClock();
    ASSERT_NE(rect, nullptr);
    int left = 0;
    ASSERT_TRUE(showsWithin(expectedAt(at(5, 11, 11, 11)), 15000, &left)) << left;
    // Another file item takes the same engine object, as a second program showing the clock does
    std::unique_ptr<ZProgramFileItemBase> second(new ZProgramFileItemBase(ZSafeObjectRegistry::createGuid(), clock));
    IZorvaneMedia *shared = nullptr;
    whileStepping([&] { shared = second->createCore(clock, second->previewMode()); });
    EXPECT_EQ(shared, static_cast<IZorvaneMedia *>(rect->info().srcObj)) << "one engine object for both";
    for (const QDateTime &moment : {at(5, 8, 40, 58), at(5, 11, 11, 11), at(5, 8, 40, 58)}) {
        EXPECT_TRUE(showsWithin(expectedAt(moment), 15000, &left))
            << left << " pixels differ from the clock at " << qPrintable(moment.toString());
    }
    whileStepping([&] { second.reset(); });
}
