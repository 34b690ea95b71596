// The screen region picker: its places and text, pointer editing, and the region it reports.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "base/core/zmessages.h"
#include "surfaces/views/zselectscreenregion.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {

// The region results the picker reports, in order of arrival
class Probe : public QObject
{
public:
    Probe() { ZMsgEngine::instance()->subscribe(this, ZMsg::RegionResult); }
    ~Probe() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<ZSelectScreenRegionResult> results;
    // Delivers posted events until n results came (bounded)
    bool waitFor(int n)
    {
        QElapsedTimer timer;
        timer.start();
        while (results.size() < n && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return results.size() >= n;
    }

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto result = zmsg::read<ZMsg::RegionResult>(event))
            results.append(*result);
    }
};

const QRect startRegion(100, 50, 640, 480);

class ScreenRegionPicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        picker = new ZSelectScreenRegion(7, QStringLiteral("media-42"));
        picker->setRegion(1, QStringLiteral("Capture 1"), startRegion, true);
        picker->showOnScreen(screen->geometry(), screen);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.data()));
    }
    void TearDown() override { delete picker.data(); }

    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, picker->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(picker.data(), &event);
    }
    void hover(QPoint pos) { send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
    void press(QPoint pos) { send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
    void dragTo(QPoint pos) { send(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint pos) { send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }
    // Hover at from, press, drag to to and release there.
    void drag(QPoint from, QPoint to)
    {
        hover(from);
        press(from);
        dragTo(to);
        release(to);
    }

    // The region text of the one result the probe got; checks the other fields on the way.
    QString reportedRegion(Probe &probe)
    {
        if (!probe.waitFor(1))
            return QStringLiteral("no report");
        EXPECT_EQ(probe.results.size(), 1);
        const ZSelectScreenRegionResult result = probe.results.first();
        EXPECT_EQ(std::get<0>(result), 1);
        EXPECT_EQ(std::get<1>(result), QStringLiteral("Capture 1"));
        EXPECT_EQ(std::get<3>(result), 7);
        EXPECT_EQ(std::get<4>(result), QStringLiteral("media-42"));
        EXPECT_TRUE(std::get<5>(result));
        return std::get<2>(result);
    }

    QScreen *screen = nullptr;
    QPointer<ZSelectScreenRegion> picker;
};

TEST_F(ScreenRegionPicker, PlacesToolBarAndLabelAndConfirmsTheRegion)
{
    EXPECT_EQ(picker->infoLabel()->text(), QStringLiteral("X:100,Y:50 [640X480]\n鼠标双击,确定选区!"));
    EXPECT_EQ(picker->infoLabel()->pos(), QPoint(128, 60));
    EXPECT_EQ(picker->toolBar()->geometry(), QRect(590, 533, 130, 26));
    EXPECT_TRUE(picker->toolBar()->isVisible());
    EXPECT_EQ(picker->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(regionToString(1, -2, 30, 400), QStringLiteral("1,-2,30,400"));

    Probe probe;
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(reportedRegion(probe), QStringLiteral("100,50,740,530"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull()) << "the picker deletes itself after reporting";
}

TEST_F(ScreenRegionPicker, MovingTheRegionAndCancellingReportsTheStartingRegion)
{
    drag({300, 300}, {350, 320});
    EXPECT_EQ(picker->region(), QRect(150, 70, 640, 480));
    EXPECT_EQ(picker->toolBar()->pos(), QPoint(640, 553));
    EXPECT_EQ(picker->infoLabel()->text().section('\n', 0, 0), QStringLiteral("X:150,Y:70 [640X480]"));

    Probe probe;
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(reportedRegion(probe), QStringLiteral("100,50,740,530"));
}

TEST_F(ScreenRegionPicker, EdgesCornersAndOutsideByPointer)
{
    struct Case
    {
        const char *what;
        QPoint at;
        Qt::CursorShape cursor;
        QPoint to;
        QRect after;
    };
    const Case cases[] = {
        {"left edge, 1 px inside", {101, 290}, Qt::SizeHorCursor, {80, 200}, QRect(QPoint(80, 50), QPoint(739, 529))},
        {"bottom edge", {400, 528}, Qt::SizeVerCursor, {10, 560}, QRect(QPoint(100, 50), QPoint(739, 560))},
        {"top-left corner", {101, 51}, Qt::SizeFDiagCursor, {90, 40}, QRect(QPoint(90, 40), QPoint(739, 529))},
        {"top-right corner", {738, 51}, Qt::SizeBDiagCursor, {760, 30}, QRect(QPoint(100, 30), QPoint(760, 529))},
        {"1 px outside", {98, 290}, Qt::ArrowCursor, {60, 250}, startRegion},
        {"inside", {300, 300}, Qt::SizeAllCursor, {290, 310}, QRect(90, 60, 640, 480)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        picker->setRegion(1, QStringLiteral("Capture 1"), startRegion, true);
        hover(c.at);
        EXPECT_EQ(picker->cursor().shape(), c.cursor);
        press(c.at);
        dragTo(c.to);
        EXPECT_EQ(picker->region(), c.after);
        release(c.to);
        hover({2, 2}); // back outside: the machine returns to idle
        EXPECT_EQ(picker->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(ScreenRegionPicker, ResizingHidesTheToolBarUntilRelease)
{
    hover({101, 290});
    press({101, 290});
    dragTo({120, 290});
    EXPECT_FALSE(picker->toolBar()->isVisible());
    EXPECT_EQ(picker->infoLabel()->pos(), QPoint(148, 60));
    release({120, 290});
    EXPECT_TRUE(picker->toolBar()->isVisible());
}

TEST_F(ScreenRegionPicker, DoubleClickOutsideTheRegionConfirms)
{
    Probe probe;
    send(QEvent::MouseButtonDblClick, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(reportedRegion(probe), QStringLiteral("100,50,740,530"));
}

TEST_F(ScreenRegionPicker, InvertedRegionIsNormalisedOnRelease)
{
    // the left edge dragged across the right one
    drag({101, 290}, {760, 290});
    EXPECT_EQ(picker->region(), QRect(QPoint(739, 50), QPoint(760, 529)));
    Probe probe;
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(reportedRegion(probe), QStringLiteral("739,50,761,530"));
}

TEST_F(ScreenRegionPicker, ReportedRegionIsClampedToTheScreen)
{
    const QSize screenSize = screen->geometry().size();
    drag({300, 300}, {150, 300}); // left edge now at -50
    EXPECT_EQ(picker->region().left(), -50);
    Probe probe;
    send(QEvent::MouseButtonDblClick, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    const int right = std::min(590, screenSize.width());
    const int bottom = std::min(530, screenSize.height());
    EXPECT_EQ(reportedRegion(probe), QStringLiteral("0,50,%1,%2").arg(right).arg(bottom));
}

TEST(ScreenRegionPickerGrab, TakesTheMonitorPictureBeforeCoveringIt)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QWidget desktop(nullptr, Qt::FramelessWindowHint);
    desktop.setAutoFillBackground(true);
    QPalette palette = desktop.palette();
    palette.setColor(QPalette::Window, QColor(200, 10, 20));
    desktop.setPalette(palette);
    desktop.setGeometry(screen->geometry());
    desktop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktop));

    QPointer<ZSelectScreenRegion> picker = new ZSelectScreenRegion(0, QString());
    picker->setRegion(0, QString(), QRect(10, 10, 100, 100), false);
    EXPECT_TRUE(picker->screenshot().isNull());
    picker->showOnScreen(screen->geometry(), screen);
    ASSERT_FALSE(picker->screenshot().isNull());
    EXPECT_EQ(picker->screenshot().size(), screen->geometry().size());
    EXPECT_EQ(picker->screenshot().toImage().pixelColor(50, 50), QColor(200, 10, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.data()));
    // the first paint keeps the picture taken before the window showed
    QTest::qWait(0);
    EXPECT_EQ(picker->screenshot().toImage().pixelColor(300, 300), QColor(200, 10, 20));
    delete picker.data();
}

} // namespace
