// Count-downs and count-ups: their texts in the three display styles, the finished and the
// overrun count, and on the real engine the picture served only to a program count-down item;
// a count-down's settings dialog while it counts.

#include <QComboBox>
#include <QPainter>
#include <QSpinBox>
#include <memory>

#include "kindengine.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/countdown/zprogramcountdownitem.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowclock.h"
#include "surfaces/mediapanels/zkindsettingdialogs.h"
#include "zvdialoganswer.h"

using kindstest::differences;
using kindstest::KindEngine;

namespace {

std::unique_ptr<ZCountDownMediaItem> newTimer(bool down)
{
    const int type = down ? 0x40000 : 0x400000;
    return std::make_unique<ZCountDownMediaItem>(type, ZSafeObjectRegistry::createGuid(), ZMediaItemBase::typeName(type));
}

} // namespace

TEST(CountDownItem, TextsOfTheDisplayStylesFinishedAndRunningOn)
{
    std::unique_ptr<ZCountDownMediaItem> down = newTimer(true);
    st_CountDownMediaStru s = down->settings();
    EXPECT_EQ(s._prefixStr, QStringLiteral("倒计时"));
    EXPECT_EQ(newTimer(false)->settings()._prefixStr, QStringLiteral("正计时"));
    EXPECT_EQ(s.font.family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(s._color, QColor(255, 255, 255, 255));
    EXPECT_EQ(s._bkgColor.alpha(), 0);
    EXPECT_EQ(ZCountDownMediaItem::countText(s, 60), QStringLiteral("倒计时 60秒")) << "not started";
    EXPECT_EQ(ZCountDownMediaItem::countText(s, 0), QStringLiteral("倒计时 00秒")) << "a minute later";
    EXPECT_EQ(ZCountDownMediaItem::countText(s, -30), QStringLiteral("倒计时 00秒")) << "and stays so";
    EXPECT_EQ(ZCountDownMediaItem::countText(s, 3725), QStringLiteral("倒计时 3725秒")) << "seconds only";
    s._bHourShow = s._bMinuteShow = true;
    EXPECT_EQ(ZCountDownMediaItem::countText(s, 3725), QStringLiteral("倒计时  01小时02分钟05秒")) << "two blanks";
    s._modeIndex = 1;
    EXPECT_EQ(ZCountDownMediaItem::countText(s, 3725), QStringLiteral("倒计时  01:02:05 "));
    EXPECT_EQ(ZCountDownMediaItem::countText(s, -1), QStringLiteral("倒计时 00:00:00")) << "style 1's zero texts";
    s._modeIndex = 2;
    s._hourStr = QStringLiteral("h");
    s._minuStr = QStringLiteral("m");
    s._secStr = QStringLiteral("s");
    EXPECT_EQ(ZCountDownMediaItem::countText(s, 3725), QStringLiteral("倒计时  01h02m05s"));
    s._bDayShow = true;
    s._dayStr = QStringLiteral("d");
    EXPECT_EQ(ZCountDownMediaItem::countText(s, -1), QStringLiteral("倒计时0d00h00m00s"));

    // Running on past the end: the seconds go negative, without a leading zero, in red
    st_CountDownMediaStru over = down->settings();
    over._endMode = 1;
    EXPECT_EQ(ZCountDownMediaItem::countText(over, -5), QStringLiteral("倒计时 -5秒"));
}

TEST_F(KindEngine, ACountDownPlaysOnAProgramItemAndReachesItsZeroText)
{
    auto *timer = newTimer(true).release();
    auto *holder = new ZProgramCountDownItem(ZSafeObjectRegistry::createGuid(), timer);
    ASSERT_NE(placeWith(holder, timer, 0, 0, 320, 90), nullptr);
    const QRect into(0, 0, 320, 90);
    const auto expected = [&] {
        QImage canvasPicture(320, 180, QImage::Format_ARGB32);
        canvasPicture.fill(Qt::black);
        QPainter painter(&canvasPicture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(into, timer->drawPicture());
        return canvasPicture;
    };
    const QImage unstarted = expected();
    // The first open resets the timing: the test's own timing comes after it (on a busy machine
    // the open came after the timing below and put the count back to 60)
    ASSERT_TRUE(canvasShows([&](const QImage &) { return holder->hasOpenedOnce(); }, 15000));
    ZProgramCountDownItem::Timing timing = holder->timing();
    ZProgramCountDownItem::Timing started = timing;
    // Zero a second ago on the show's clock, and no reset left waiting: a play state the engine
    // reports late (a busy machine) starts the count on, it does not put it back to 60
    started.reference = ZShowClock::now().addSecs(-1);
    started.running = true;
    started.paused = false;
    started.resetPending = false;
    holder->setTiming(started);
    const QImage finished = expected();
    holder->setTiming(timing);
    const int apart = differences(unstarted, finished);
    ASSERT_GT(apart, 200) << "60 and 00 look different";
    // Nearer the one than the other (the scaled text's edges differ a little)
    const auto shows = [&](const QImage &target, const QImage &other) {
        return [&target, &other](const QImage &shown) {
            return differences(shown, target) * 3 < differences(shown, other) * 2;
        };
    };
    QImage last;
    EXPECT_TRUE(canvasShows(shows(unstarted, finished), 15000, &last))
        << differences(last, unstarted) << " pixels differ from 倒计时 60秒, " << differences(last, finished)
        << " from 倒计时 00秒";

    // Started a minute ago: the zero text. The seek to the start that follows the first open may
    // end paused after this (the engine's report comes when it comes: late under the race checker,
    // not at all in some runs), and a pause holds the count: the timing is set again until shown
    holder->setTiming(started);
    const auto zeroShown = shows(finished, unstarted);
    EXPECT_TRUE(canvasShows([&](const QImage &shown) {
        if (zeroShown(shown))
            return true;
        holder->setTiming(started);
        return false;
    }, 15000, &last))
        << differences(last, finished) << " pixels differ from 倒计时 00秒, " << differences(last, unstarted)
        << " from 倒计时 60秒";
}

TEST_F(KindEngine, ACountDownHeldByAnythingButAProgramCountDownGetsNoFrames)
{
    auto *timer = newTimer(true).release();
    ASSERT_NE(place(timer, 0, 0, 320, 90), nullptr);
    EXPECT_FALSE(timer->needsDrawing());
    QImage last;
    EXPECT_FALSE(canvasShows([&](const QImage &shown) { return differences(shown, QImage(320, 180, QImage::Format_ARGB32)) > 0
                                                                    && shown.pixel(160, 45) != qRgb(0, 0, 0); },
                             1500, &last))
        << "the canvas stays black";
}

// "设置" on a count-down while it counts, Ok with 20 s: it starts again from 20 s and counts on;
// a paused one waits at the new length, and resumes from it
TEST_F(KindEngine, ACountDownChangedInItsDialogStartsAgainFromTheNewLength)
{
    kindstest::InjectedTime clock;
    QDateTime now = ZShowClock::now();
    auto *timer = newTimer(true).release();
    auto *holder = new ZProgramCountDownItem(ZSafeObjectRegistry::createGuid(), timer);
    ASSERT_NE(placeWith(holder, timer, 0, 0, 320, 90), nullptr);
    ASSERT_TRUE(canvasShows([&](const QImage &) { return holder->hasOpenedOnce(); }, 15000));
    const struct
    {
        const char *name;
        ZProgramCountDownItem::Command state;
        bool running;
    } cases[] = {{"counting", ZProgramCountDownItem::CmdStart, true}, {"paused", ZProgramCountDownItem::CmdPause, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        holder->applyProgramCommand(ZProgramCountDownItem::CmdStop);
        holder->applyProgramCommand(ZProgramCountDownItem::CmdStart);
        // 32 of the 60 seconds gone: 28 left
        now = now.addSecs(32);
        clock.set(now);
        QStringList seen;
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok, [&](QDialog *dialog) {
            dialog->findChild<QComboBox *>(QStringLiteral("timerModelCom"))->setCurrentIndex(0);
            dialog->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(20);
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(0);
            // The state the dialog's Ok meets (the engine's reports arrive while it is open)
            if (c.state != ZProgramCountDownItem::CmdStart)
                holder->applyProgramCommand(c.state);
            else if (!holder->timing().running)
                holder->applyProgramCommand(ZProgramCountDownItem::CmdStart);
        });
        ASSERT_TRUE(ZKindSettingDialogs::editTimer(timer, 1, QStringLiteral("倒计时"), nullptr));
        ASSERT_FALSE(seen.isEmpty()) << "the dialog came up";
        EXPECT_EQ(timer->settings()._timingLength, 20);
        const ZProgramCountDownItem::Timing after = holder->timing();
        EXPECT_EQ(after.running, c.running);
        EXPECT_EQ(ZCountDownMediaItem::countSeconds(holder->settings(), now, after.reference, after.seconds, after.running), 20)
            << "from the new length";
        now = now.addSecs(5);
        clock.set(now);
        holder->applyProgramCommand(ZProgramCountDownItem::CmdStart);
        const ZProgramCountDownItem::Timing later = holder->timing();
        EXPECT_EQ(ZCountDownMediaItem::countSeconds(holder->settings(), now, later.reference, later.seconds, later.running),
                  c.running ? 15 : 20)
            << "counting on, or resumed where it waited";
    }
}
