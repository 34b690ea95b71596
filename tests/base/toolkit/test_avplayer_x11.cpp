#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "toolkittestutil.h"
#include "base/toolkit/uilib/zavplayer.h"
#include "base/toolkit/uilib/zavplayerctrlpanel.h"
#include "base/toolkit/uilib/zavplayermaskwidget.h"
#include "base/toolkit/uilib/zavplayerwidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvtestenv.h"

using ZUILIB::ZAVPlayer;
using ZUILIB::ZAVPlayerWidget;

namespace avplayertest {

// Clips made once per run by the ffmpeg program: a one-second picture with sound, and the same
// file cut short before its index.
struct Clips
{
    QTemporaryDir dir;
    QString clip;
    QString truncated;
    bool made = false;
    Clips()
    {
        clip = dir.filePath(QStringLiteral("clip.mp4"));
        truncated = dir.filePath(QStringLiteral("truncated.mp4"));
        if (!zvtest::runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=duration=1:size=160x120:rate=25"), QStringLiteral("-f"),
                                QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                                QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                                QStringLiteral("aac"), QStringLiteral("-shortest"), clip},
                               nullptr, 60000))
            return;
        QFile whole(clip);
        QFile cut(truncated);
        if (!whole.open(QIODevice::ReadOnly) || !cut.open(QIODevice::WriteOnly))
            return;
        cut.write(whole.read(1024));
        made = true;
    }
};

Clips &clips()
{
    static Clips made;
    return made;
}

struct Player
{
    ZAVPlayerWidget widget;
    bool exposed = false;
    Player()
    {
        widget.resize(480, 320);
        widget.show();
        exposed = QTest::qWaitForWindowExposed(&widget);
        widget.stopPlay();
    }
    bool maskShown() const { return widget.maskWidget()->isVisible(); }
};

// Whether the window shows the clip's colours (the test pattern), dimmed or not.
bool hasPicture(QWidget *window)
{
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    int lit = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            lit += image.pixelColor(x, y).lightness() > 40;
    return lit > 20;
}

} // namespace avplayertest

TEST(AVPlayerX11, ClipsAreMade)
{
    ASSERT_TRUE(avplayertest::clips().made);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

TEST(AVPlayerX11, NoRendererBeforeTheFirstStopPlay)
{
    ZAVPlayerWidget widget;
    EXPECT_EQ(widget.rendererWidget(), nullptr);
    widget.stopPlay();
    EXPECT_NE(widget.rendererWidget(), nullptr);
    QPointer<QWidget> first = widget.rendererWidget();
    widget.stopPlay();
    EXPECT_TRUE(first.isNull()); // a fresh renderer per stop
    EXPECT_NE(widget.rendererWidget(), nullptr);
}

TEST(AVPlayerX11, EndedFileKeepsItsLastFrameUnderTheReplayPage)
{
    ASSERT_TRUE(avplayertest::clips().made);
    avplayertest::Player p;
    ASSERT_TRUE(p.exposed);
    ASSERT_TRUE(p.widget.playerObject()->isAvailable());
    p.widget.play(avplayertest::clips().clip);
    EXPECT_EQ(p.widget.playerObject()->state(), ZAVPlayer::PlayingState);
    EXPECT_NEAR(double(p.widget.playerObject()->duration()), 1000.0, 100.0);
    EXPECT_FALSE(p.maskShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.maskShown(); }, 20000));
    EXPECT_FALSE(p.widget.maskWidget()->isFailPage());
    EXPECT_EQ(p.widget.playerObject()->state(), ZAVPlayer::StoppedState);
    EXPECT_TRUE(avplayertest::hasPicture(&p.widget)); // the last frame, dimmed under the replay page

    // "重播" plays it again from the start
    p.widget.maskWidget()->findChild<QPushButton *>(QStringLiteral("btnReplay"))->click();
    EXPECT_EQ(p.widget.playerObject()->state(), ZAVPlayer::PlayingState);
    EXPECT_FALSE(p.maskShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.maskShown(); }, 20000));
}

TEST(AVPlayerX11, UnreadableFileShowsTheFailurePageAndBackHidesThePlayer)
{
    ASSERT_TRUE(avplayertest::clips().made);
    avplayertest::Player p;
    ASSERT_TRUE(p.exposed);
    p.widget.play(avplayertest::clips().truncated);
    ASSERT_TRUE(p.maskShown());
    EXPECT_TRUE(p.widget.maskWidget()->isFailPage());
    EXPECT_EQ(p.widget.maskWidget()->findChild<QLabel *>(QStringLiteral("label_failed"))->text(),
              QStringLiteral("文 件 打 开 失 败 !  !  !"));
    QPointer<QWidget> renderer = p.widget.rendererWidget();
    p.widget.maskWidget()->findChild<QPushButton *>(QStringLiteral("btnBack2"))->click();
    EXPECT_FALSE(p.widget.isVisible());
    EXPECT_FALSE(p.maskShown());
    EXPECT_TRUE(renderer.isNull());
}

TEST(AVPlayerX11, OwnBackCallbackReplacesTheDefault)
{
    avplayertest::Player p;
    int backs = 0;
    p.widget.setBackCallback([&] { ++backs; });
    p.widget.controlBar()->backButton()->click();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(p.widget.isVisible());
}

TEST(AVPlayerX11, BarSlidesInOnAPressAndOutAfterTheRelease)
{
    avplayertest::Player p;
    ASSERT_TRUE(p.exposed);
    ZUILIB::ZAVPlayerCtrlPanel *bar = p.widget.controlBar();
    EXPECT_FALSE(bar->isVisible());
    const QPoint at(100, 100);
    widgettest::press(&p.widget, at);
    EXPECT_TRUE(bar->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->geometry() == QRect(0, 320 - 80, 480, 80); }, 3000));
    widgettest::release(&p.widget, at);
    EXPECT_TRUE(p.widget.hideTimerObject()->isActive());
    EXPECT_EQ(p.widget.hideTimerObject()->interval(), 3000);
    // A press while visible keeps it and stops the countdown
    widgettest::press(&p.widget, at);
    EXPECT_FALSE(p.widget.hideTimerObject()->isActive());
    widgettest::release(&p.widget, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->geometry().top() == 320; }, 6000));
}

TEST(AVPlayerX11, PauseResumeStopVolumeAndMute)
{
    ASSERT_TRUE(avplayertest::clips().made);
    avplayertest::Player p;
    ASSERT_TRUE(p.exposed);
    ZAVPlayer *player = p.widget.playerObject();
    ZUILIB::ZAVPlayerCtrlPanel *bar = p.widget.controlBar();
    p.widget.play(avplayertest::clips().clip);
    ASSERT_EQ(player->state(), ZAVPlayer::PlayingState);
    EXPECT_TRUE(bar->isTicking());
    bar->playButton()->click();
    EXPECT_EQ(player->state(), ZAVPlayer::PausedState);
    EXPECT_FALSE(bar->isTicking());
    const qint64 pausedAt = player->position();
    bar->playButton()->click();
    EXPECT_EQ(player->state(), ZAVPlayer::PlayingState);
    // Resuming goes on from where the pause stopped
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->position() > pausedAt; }, 5000));
    EXPECT_LT(player->position(), pausedAt + 500);

    bar->volumeSlider()->setValue(50);
    EXPECT_DOUBLE_EQ(player->volume(), 0.5);
    bar->muteButton()->click();
    EXPECT_TRUE(player->isMute());
    EXPECT_EQ(bar->volumeSlider()->value(), 50);

    bar->stopButton()->click();
    EXPECT_EQ(player->state(), ZAVPlayer::StoppedState);
    EXPECT_TRUE(bar->timeText().startsWith(QStringLiteral("00:00:00 / ")));
    EXPECT_TRUE(p.maskShown()); // a stop through the bar offers the replay page
    EXPECT_FALSE(p.widget.maskWidget()->isFailPage());
}
