#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "toolkittestutil.h"
#include "base/toolkit/widgets/zplayprogressbar.h"

namespace playbartest {

qint64 answer(void *context)
{
    return *static_cast<qint64 *>(context);
}

struct Bar
{
    QWidget parent;
    ZPlayProgressBar *bar;
    qint64 position = 0;
    Bar()
    {
        bar = new ZPlayProgressBar(&parent);
        bar->setPositionGetter(&answer, &position);
        parent.resize(461, 29);
        bar->resize(461, 29);
        bar->slider()->setGeometry(72, 0, 200, 29);
    }
    void click(int x, Qt::MouseButton button = Qt::LeftButton)
    {
        widgettest::mouse(bar->slider(), QEvent::MouseButtonPress, QPoint(x, 10), button, button);
        widgettest::mouse(bar->slider(), QEvent::MouseButtonRelease, QPoint(x, 10), button, Qt::NoButton);
    }
};

} // namespace playbartest

TEST(PlayProgressBar, PollShowsTenThousandthsAndTimes)
{
    playbartest::Bar b;
    EXPECT_FALSE(b.bar->slider()->isEnabled());
    b.bar->setPlayDuration(90000);
    b.position = 30000;
    b.bar->onProgressTimerSlot();
    EXPECT_EQ(b.bar->slider()->value(), 3333);
    EXPECT_EQ(b.bar->elapsedText(), QStringLiteral("00:00:30"));
    EXPECT_EQ(b.bar->remainingText(), QStringLiteral("00:01:00"));
    // A position beyond the duration leaves the slider where it was
    b.position = 95000;
    b.bar->onProgressTimerSlot();
    EXPECT_EQ(b.bar->slider()->value(), 3333);
}

TEST(PlayProgressBar, TimerPollsTheGetter)
{
    playbartest::Bar b;
    b.bar->setPlayDuration(10000);
    b.position = 5000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.bar->slider()->value() == 5000; }, 5000));
}

TEST(PlayProgressBar, MidClickSeeksAndMovesTheSlider)
{
    playbartest::Bar b;
    b.bar->setPlayDuration(60000);
    QSignalSpy seeked(b.bar, &ZPlayProgressBar::seeked);
    b.click(100);
    ASSERT_EQ(seeked.count(), 1);
    EXPECT_EQ(seeked.at(0).at(0).toLongLong(), 30000);
    EXPECT_EQ(b.bar->slider()->value(), 5000);
    EXPECT_TRUE(b.bar->isPolling());
    // Other buttons do nothing
    b.click(150, Qt::RightButton);
    EXPECT_EQ(seeked.count(), 1);
}

TEST(PlayProgressBar, ReleaseBesideTheSliderSeeksInsideTheMedia)
{
    playbartest::Bar b;
    b.bar->setPlayDuration(60000);
    QSignalSpy seeked(b.bar, &ZPlayProgressBar::seeked);
    b.click(260);
    b.click(-40);
    ASSERT_EQ(seeked.count(), 2);
    EXPECT_EQ(seeked.at(0).at(0).toLongLong(), 60000);
    EXPECT_EQ(seeked.at(1).at(0).toLongLong(), 0);
}

TEST(PlayProgressBar, DragStopsPollingUntilRelease)
{
    playbartest::Bar b;
    b.bar->setPlayDuration(60000);
    widgettest::press(b.bar->slider(), QPoint(20, 10));
    EXPECT_FALSE(b.bar->isPolling());
    widgettest::drag(b.bar->slider(), QPoint(50, 10));
    EXPECT_EQ(b.bar->slider()->value(), 2500);
    widgettest::release(b.bar->slider(), QPoint(50, 10));
    EXPECT_TRUE(b.bar->isPolling());
}

TEST(PlayProgressBar, ZeroDurationResetsAndDisables)
{
    playbartest::Bar b;
    b.bar->setPlayDuration(60000);
    b.position = 20000;
    b.bar->onProgressTimerSlot();
    b.bar->setPlayDuration(0);
    EXPECT_EQ(b.bar->positionValue(), 0);
    EXPECT_EQ(b.bar->slider()->value(), 0);
    EXPECT_FALSE(b.bar->slider()->isEnabled());
    EXPECT_EQ(b.bar->elapsedText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(b.bar->remainingText(), QStringLiteral("00:00:00"));
    QSignalSpy seeked(b.bar, &ZPlayProgressBar::seeked);
    b.click(100);
    EXPECT_EQ(seeked.count(), 0);
    // Negative: only the labels
    b.bar->setPlayDuration(-5);
    EXPECT_FALSE(b.bar->slider()->isEnabled());
}

TEST(PlayProgressBar, WheelIsLeftIgnoredForTheParent)
{
    playbartest::Bar b;
    b.bar->setPlayDuration(60000);
    b.bar->slider()->setValue(4000);
    QWheelEvent wheel(QPointF(50, 10), QPointF(50, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(b.bar->slider(), &wheel);
    EXPECT_EQ(b.bar->slider()->value(), 4000);
    EXPECT_FALSE(wheel.isAccepted()); // an ignored wheel travels on to the parent
}

TEST(PlayProgressBar, ResetAndTimeVisibility)
{
    playbartest::Bar b;
    b.bar->setPlayDuration(60000);
    b.position = 30000;
    b.bar->onProgressTimerSlot();
    b.bar->resetPosition();
    EXPECT_EQ(b.bar->slider()->value(), 0);
    EXPECT_EQ(b.bar->elapsedText(), QStringLiteral("00:00:30")); // labels keep their text
    b.bar->setTimeVisible(false);
    EXPECT_TRUE(b.bar->findChild<QLabel *>(QStringLiteral("label_curTime"))->isHidden());
    b.bar->stopTimer();
    EXPECT_FALSE(b.bar->isPolling());
}
