// The drag's pointer confinement on the X server: a second client moves the pointer as a device
// does (XTest) and finds it kept inside the confining rectangle until the confinement ends.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "surfaces/shell/widgets/zcursorclip.h"
#include "surfaces/views/zrendereditwidget.h"

namespace {

// Another X client than the application: moves the pointer and reads where it is.
class OtherClient
{
public:
    OtherClient() : m_display(XOpenDisplay(nullptr)) {}
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }
    QPoint warp(int x, int y)
    {
        XWarpPointer(m_display, None, DefaultRootWindow(m_display), 0, 0, 0, 0, x, y);
        XSync(m_display, False);
        return where();
    }
    QPoint where()
    {
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &mask);
        return QPoint(rootX, rootY);
    }

    // Real input through the XTest extension.
    void press(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down, CurrentTime);
        XSync(m_display, False);
    }
    // Relative steps of at most 40 pixels towards the point, as a mouse moves.
    void moveTo(int x, int y)
    {
        for (int i = 0; i < 200; ++i) {
            const QPoint now = where();
            const int dx = qBound(-40, x - now.x(), 40);
            const int dy = qBound(-40, y - now.y(), 40);
            if (dx == 0 && dy == 0)
                return;
            XTestFakeRelativeMotionEvent(m_display, dx, dy, CurrentTime);
            XSync(m_display, False);
            if (where() == now)
                return;
        }
    }

private:
    Display *m_display;
};

// Counts the moves that reach the view while its left button is down.
class CountingView : public ZRenderEditWidget
{
public:
    int leftMoves = 0;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() == Qt::LeftButton)
            ++leftMoves;
        ZRenderEditWidget::mouseMoveEvent(event);
    }
};

TEST(CursorClipX11, ThePointerStaysInsideUntilReleased)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    OtherClient other;
    ASSERT_TRUE(other.isOpen());
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect box(150, 150, 200, 100);
    ZCursorClip clip;
    other.warp(200, 200);
    ASSERT_TRUE(clip.clip(box));
    EXPECT_TRUE(clip.isClipped());
    EXPECT_EQ(clip.clippedRect(), box);
    for (const QPoint &outside : {QPoint(10, 10), QPoint(900, 700), QPoint(200, 20), QPoint(500, 200)}) {
        other.moveTo(outside.x(), outside.y());
        const QPoint at = other.where();
        EXPECT_TRUE(box.contains(at)) << outside.x() << "," << outside.y() << " went to " << at.x() << "," << at.y();
    }
    // A second confinement replaces the first
    const QRect smaller(160, 160, 20, 20);
    ASSERT_TRUE(clip.clip(smaller));
    other.warp(170, 170);
    other.moveTo(300, 230);
    EXPECT_TRUE(smaller.contains(other.where()));
    clip.release();
    EXPECT_FALSE(clip.isClipped());
    other.moveTo(10, 10);
    EXPECT_EQ(other.where(), QPoint(10, 10)) << "free again";
    EXPECT_FALSE(clip.clip(QRect())) << "an empty rectangle confines nothing";
}

// A view of 640 x 480 shown on the X server, and the render area's place on the screen.
class ViewOnX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(other.isOpen());
        view.setGeometry(50, 50, 640, 480);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QWidget *area = view.renderArea();
        shown = QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    }

    OtherClient other;
    CountingView view;
    QRect shown;
};

TEST_F(ViewOnX, ALeftDragOnTheCanvasConfinesThePointerToTheShownCanvas)
{
    const QPoint inside = view.mapFromGlobal(shown.center());
    other.warp(shown.center().x(), shown.center().y());
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, inside);
    QMouseEvent move(QEvent::MouseMove, inside + QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    ASSERT_TRUE(view.cursorClip().isClipped());
    EXPECT_TRUE(shown.contains(view.cursorClip().clippedRect())) << "never beyond the render area";
    other.moveTo(shown.right() + 200, shown.bottom() + 200);
    const QPoint at = other.where();
    EXPECT_TRUE(shown.contains(at)) << at.x() << "," << at.y();
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, inside + QPoint(5, 5));
    EXPECT_FALSE(view.cursorClip().isClipped());
    other.moveTo(5, 5);
    EXPECT_EQ(other.where(), QPoint(5, 5));
}

TEST_F(ViewOnX, TheApplicationKeepsItsEventsDuringARealDrag)
{
    const QPoint centre = shown.center();
    other.moveTo(centre.x(), centre.y());
    other.press(true);
    other.moveTo(centre.x() + 10, centre.y() + 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.cursorClip().isClipped(); }, 5000));
    const int before = view.leftMoves;
    other.moveTo(centre.x() + 30, centre.y() + 20);
    other.moveTo(shown.right() + 300, shown.bottom() + 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.leftMoves > before; }, 5000)) << "moves still reach the view";
    EXPECT_TRUE(shown.contains(other.where()));
    other.press(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.cursorClip().isClipped(); }, 5000));
    other.moveTo(5, 5);
    EXPECT_EQ(other.where(), QPoint(5, 5));
}

} // namespace
