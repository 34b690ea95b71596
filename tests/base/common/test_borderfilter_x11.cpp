#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "base/common/widgets/borderadjustfilter.h"
#include "widgettestutil.h"

namespace borderx11test {
// A real frameless window on the X server: 300 x 200 at (100, 100) with a 30 pixel header.
struct Window
{
    QWidget window{nullptr, Qt::FramelessWindowHint};
    QWidget *header;
    BorderAdjustFilter *filter;

    Window()
    {
        window.setMinimumSize(120, 80);
        window.setGeometry(100, 100, 300, 200);
        header = new QWidget(&window);
        header->setGeometry(3, 3, 294, 30);
        filter = new BorderAdjustFilter(&window, header);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    bool exposed = false;
    // The window's place as the X server reports it.
    QPoint serverPos()
    {
        QApplication::processEvents();
        return window.windowHandle()->position();
    }
    void beginDrag(QPoint at)
    {
        widgettest::hover(&window, at);
        widgettest::press(&window, at);
        widgettest::drag(&window, at + QPoint(QApplication::startDragDistance() + 1, 0));
    }
};
} // namespace borderx11test

TEST(BorderFilterX11, RunsOnARealXServer)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

TEST(BorderFilterX11, HeaderDragMovesTheWindowKeepingTheGrabOffset)
{
    borderx11test::Window w;
    ASSERT_TRUE(w.exposed);
    const QPoint start(150, 20);
    w.beginDrag(start);
    EXPECT_EQ(w.window.pos(), QPoint(100, 100)); // the move that begins the drag does not move
    const QPoint grab = start + QPoint(QApplication::startDragDistance() + 1, 0);

    // Pointer 40 right and 25 down of the grab point (window coordinates before the move)
    widgettest::drag(&w.window, grab + QPoint(40, 25));
    EXPECT_EQ(w.window.pos(), QPoint(140, 125));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return w.serverPos() == QPoint(140, 125); }, 2000));
    // The pointer now sits at the grab point again; another step moves on from there
    widgettest::drag(&w.window, grab + QPoint(-30, 5));
    EXPECT_EQ(w.window.pos(), QPoint(110, 130));
    widgettest::release(&w.window, grab + QPoint(-30, 5));
    widgettest::drag(&w.window, grab + QPoint(50, 50)); // released: no more moves
    EXPECT_EQ(w.window.pos(), QPoint(110, 130));
    EXPECT_EQ(w.window.size(), QSize(300, 200));
}

TEST(BorderFilterX11, SmallPointerJitterDoesNotMove)
{
    borderx11test::Window w;
    ASSERT_TRUE(w.exposed);
    widgettest::hover(&w.window, QPoint(150, 20));
    widgettest::press(&w.window, QPoint(150, 20));
    const int d = QApplication::startDragDistance();
    widgettest::drag(&w.window, QPoint(150 + d / 2, 20 + d - d / 2)); // Manhattan length d: still a click
    widgettest::release(&w.window, QPoint(150 + d / 2, 20 + d - d / 2));
    EXPECT_EQ(w.serverPos(), QPoint(100, 100));
}

TEST(BorderFilterX11, BorderDragResizesTheRealWindow)
{
    borderx11test::Window w;
    ASSERT_TRUE(w.exposed);
    w.beginDrag(QPoint(299, 100));
    widgettest::drag(&w.window, QPoint(349, 100));
    widgettest::release(&w.window, QPoint(349, 100));
    EXPECT_EQ(w.window.geometry(), QRect(100, 100, 350, 200));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return w.window.windowHandle()->geometry().width() == 350; }, 2000));

    // The left edge dragged far right stops at the minimum width
    w.beginDrag(QPoint(0, 100));
    widgettest::drag(&w.window, QPoint(340, 100));
    widgettest::release(&w.window, QPoint(340, 100));
    EXPECT_EQ(w.window.geometry().right(), 449);
    EXPECT_LE(w.window.width(), 121);
    EXPECT_GE(w.window.width(), 120);

    // The bottom edge dragged upwards is held by the window's own minimum height
    w.beginDrag(QPoint(50, 199));
    widgettest::drag(&w.window, QPoint(50, -100));
    widgettest::release(&w.window, QPoint(50, -100));
    EXPECT_EQ(w.window.height(), 80);
}

TEST(BorderFilterX11, DraggingAMaximisedWindowRestoresItUnderThePointer)
{
    borderx11test::Window w;
    ASSERT_TRUE(w.exposed);
    widgettest::hover(&w.window, QPoint(150, 20));
    widgettest::doubleClick(&w.window, QPoint(150, 20));
    ASSERT_TRUE(w.window.isMaximized());
    const QRect normal = w.window.normalGeometry();
    EXPECT_EQ(normal.size(), QSize(300, 200));

    const QPoint at(w.window.width() / 2, 15);
    const QPoint global = w.window.mapToGlobal(at);
    widgettest::hover(&w.window, at);
    widgettest::press(&w.window, at);
    const QPoint begin = at + QPoint(QApplication::startDragDistance() + 1, 0);
    const QPoint beginGlobal = global + QPoint(QApplication::startDragDistance() + 1, 0);
    const int expectedX = int(double(begin.x()) / w.window.width() * normal.width());
    widgettest::drag(&w.window, begin);
    EXPECT_FALSE(w.window.isMaximized());
    EXPECT_EQ(w.window.pos(), QPoint(beginGlobal.x() - expectedX, beginGlobal.y()));
    EXPECT_EQ(w.window.size(), QSize(300, 200));

    // The next move does not jump: the pointer keeps its place in the restored window
    const QPoint inWindow = w.window.mapFromGlobal(beginGlobal + QPoint(20, 10));
    widgettest::drag(&w.window, inWindow);
    EXPECT_EQ(w.window.pos(), QPoint(beginGlobal.x() - expectedX + 20, beginGlobal.y() + 10));
    widgettest::release(&w.window, inWindow);
}
