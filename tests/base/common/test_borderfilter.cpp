#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "base/common/widgets/borderadjustfilter.h"
#include "widgettestutil.h"

namespace borderfiltertest {
// A frameless 300 x 200 window with a 30 pixel header along its top, inside the border band.
struct Window
{
    QWidget window{nullptr, Qt::FramelessWindowHint};
    QWidget *header;
    BorderAdjustFilter *filter;
    QList<QRect> resizes;

    Window()
    {
        window.setMinimumSize(100, 80);
        window.setGeometry(200, 150, 300, 200);
        header = new QWidget(&window);
        header->setGeometry(3, 3, 294, 30);
        filter = new BorderAdjustFilter(&window, header);
        filter->geometrySetter = [this](QWidget *, const QRect &r) { resizes << r; };
    }
    Qt::CursorShape cursor() const { return window.cursor().shape(); }
};
} // namespace borderfiltertest

struct ZoneCase
{
    QPoint pos;
    int mask;
    Qt::CursorShape cursor;
};

inline std::ostream &operator<<(std::ostream &os, const ZoneCase &c)
{
    return os << c.pos.x() << "," << c.pos.y();
}

class BorderFilterZone : public ::testing::TestWithParam<ZoneCase>
{
};

TEST_P(BorderFilterZone, EdgeMaskAndCursor)
{
    const ZoneCase c = GetParam();
    borderfiltertest::Window w;
    EXPECT_EQ(w.filter->edgeMask(c.pos), c.mask);
    widgettest::hover(&w.window, c.pos);
    EXPECT_EQ(w.cursor(), c.cursor);
    // Back inside, the arrow returns
    widgettest::hover(&w.window, QPoint(150, 100));
    EXPECT_EQ(w.cursor(), Qt::ArrowCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BorderFilterZone,
    ::testing::Values(ZoneCase{{0, 100}, 1, Qt::SizeHorCursor}, ZoneCase{{2, 100}, 1, Qt::SizeHorCursor},
                      ZoneCase{{3, 100}, 0, Qt::ArrowCursor}, ZoneCase{{296, 100}, 0, Qt::ArrowCursor},
                      ZoneCase{{297, 100}, 2, Qt::SizeHorCursor}, ZoneCase{{299, 100}, 2, Qt::SizeHorCursor},
                      ZoneCase{{150, 0}, 4, Qt::SizeVerCursor}, ZoneCase{{150, 2}, 4, Qt::SizeVerCursor},
                      ZoneCase{{150, 197}, 8, Qt::SizeVerCursor}, ZoneCase{{150, 199}, 8, Qt::SizeVerCursor},
                      ZoneCase{{1, 1}, 5, Qt::SizeFDiagCursor}, ZoneCase{{298, 198}, 10, Qt::SizeFDiagCursor},
                      ZoneCase{{298, 1}, 6, Qt::SizeBDiagCursor}, ZoneCase{{1, 198}, 9, Qt::SizeBDiagCursor},
                      ZoneCase{{150, 20}, 0, Qt::ArrowCursor}));

TEST(BorderFilter, ConstructionSetsMarginsAndTracking)
{
    borderfiltertest::Window w;
    EXPECT_EQ(w.filter->parent(), &w.window);
    EXPECT_TRUE(w.window.hasMouseTracking());
    EXPECT_TRUE(w.header->hasMouseTracking());
    EXPECT_EQ(w.window.contentsMargins(), QMargins(3, 3, 3, 3));
    EXPECT_EQ(w.filter->borderWidth, 3);
    EXPECT_FALSE(w.filter->fullScreenOnDoubleClick);
}

TEST(BorderFilter, CursorFollowsTheEdgeWhileOnTheBorderAndLeaveRestoresIt)
{
    borderfiltertest::Window w;
    widgettest::hover(&w.window, QPoint(0, 100));
    EXPECT_EQ(w.cursor(), Qt::SizeHorCursor);
    widgettest::hover(&w.window, QPoint(0, 0)); // along the band into the corner
    EXPECT_EQ(w.cursor(), Qt::SizeFDiagCursor);
    widgettest::hover(&w.window, QPoint(150, 0));
    EXPECT_EQ(w.cursor(), Qt::SizeVerCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&w.window, &leave);
    EXPECT_EQ(w.cursor(), Qt::ArrowCursor);
}

TEST(BorderFilter, ResizeFromEachEdgeUsesThePointerAndMinimumSize)
{
    struct Case
    {
        QPoint start, end;
        QRect expected;
    };
    // Window (200, 150) 300 x 200 on the screen: right edge 499, bottom edge 349; minimum 100 x 80.
    const Case cases[] = {
        {{299, 100}, {339, 100}, QRect(QPoint(200, 150), QPoint(539, 349))},  // right
        {{150, 199}, {150, 219}, QRect(QPoint(200, 150), QPoint(499, 369))},  // bottom
        {{0, 100}, {-50, 100}, QRect(QPoint(150, 150), QPoint(499, 349))},    // left outwards
        {{0, 100}, {280, 100}, QRect(QPoint(399, 150), QPoint(499, 349))},    // left stops at right - minimum
        {{150, 0}, {150, 190}, QRect(QPoint(200, 269), QPoint(499, 349))},    // top stops at bottom - minimum
        {{1, 1}, {-10, -20}, QRect(QPoint(190, 130), QPoint(499, 349))},      // top-left corner
        {{298, 198}, {318, 208}, QRect(QPoint(200, 150), QPoint(518, 358))},  // bottom-right corner
    };
    for (const Case &c : cases) {
        borderfiltertest::Window w;
        widgettest::hover(&w.window, c.start);
        widgettest::press(&w.window, c.start);
        // Past the start-drag distance first; the drag itself begins with the next move
        const QPoint d = c.end - c.start;
        const QPoint step((d.x() > 0) - (d.x() < 0), (d.y() > 0) - (d.y() < 0));
        widgettest::drag(&w.window, c.start + step * (QApplication::startDragDistance() + 1));
        widgettest::drag(&w.window, c.end);
        widgettest::release(&w.window, c.end);
        ASSERT_FALSE(w.resizes.isEmpty()) << c.start.x() << "," << c.start.y();
        EXPECT_EQ(w.resizes.last(), c.expected) << c.start.x() << "," << c.start.y();
    }
}

TEST(BorderFilter, NoMoveOrResizeWithoutADragOrInTheClientArea)
{
    borderfiltertest::Window w;
    const QPoint before = w.window.pos();
    // Press and release on the border without moving
    widgettest::hover(&w.window, QPoint(0, 100));
    widgettest::press(&w.window, QPoint(0, 100));
    widgettest::release(&w.window, QPoint(0, 100));
    // A drag in the client area
    widgettest::hover(&w.window, QPoint(150, 100));
    widgettest::press(&w.window, QPoint(150, 100));
    widgettest::drag(&w.window, QPoint(200, 150));
    widgettest::drag(&w.window, QPoint(250, 180));
    widgettest::release(&w.window, QPoint(250, 180));
    EXPECT_TRUE(w.resizes.isEmpty());
    EXPECT_EQ(w.window.pos(), before);
}

TEST(BorderFilter, ZoneStaysAsAtThePressDuringADrag)
{
    borderfiltertest::Window w;
    widgettest::hover(&w.window, QPoint(299, 100));
    widgettest::press(&w.window, QPoint(299, 100));
    widgettest::drag(&w.window, QPoint(150, 100)); // into the client area with the button down
    widgettest::drag(&w.window, QPoint(140, 100));
    EXPECT_EQ(w.cursor(), Qt::SizeHorCursor);
    ASSERT_FALSE(w.resizes.isEmpty());
    EXPECT_EQ(w.resizes.last().right(), 200 + 140);
}

TEST(BorderFilter, DoubleClickOnHeaderTogglesWindowState)
{
    for (bool fullScreen : {false, true}) {
        borderfiltertest::Window w;
        w.filter->setFullScreenOnDoubleClick(fullScreen);
        w.window.show();
        widgettest::doubleClick(&w.window, QPoint(150, 100)); // client area: nothing
        widgettest::hover(&w.window, QPoint(1, 100));
        widgettest::doubleClick(&w.window, QPoint(1, 100)); // border: nothing
        EXPECT_EQ(w.window.windowState(), Qt::WindowNoState);

        widgettest::hover(&w.window, QPoint(150, 20));
        widgettest::doubleClick(&w.window, QPoint(150, 20));
        EXPECT_EQ(w.window.windowState(), fullScreen ? Qt::WindowFullScreen : Qt::WindowMaximized);
        EXPECT_EQ(w.window.contentsMargins(), fullScreen ? QMargins(3, 3, 3, 3) : QMargins(0, 0, 0, 0));
        widgettest::doubleClick(&w.window, QPoint(150, 20));
        EXPECT_EQ(w.window.windowState(), Qt::WindowNoState);
        EXPECT_EQ(w.window.contentsMargins(), QMargins(3, 3, 3, 3));
    }
}

TEST(BorderFilter, MaximisedWindowHasNoBorderBand)
{
    borderfiltertest::Window w;
    w.window.show();
    w.window.showMaximized();
    ASSERT_TRUE(w.window.isMaximized());
    EXPECT_EQ(w.window.contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(w.filter->edgeMask(QPoint(0, 100)), 0);
    EXPECT_EQ(w.filter->edgeMask(QPoint(1, 1)), 0);
    widgettest::hover(&w.window, QPoint(0, 100));
    EXPECT_EQ(w.cursor(), Qt::ArrowCursor);
    w.window.showNormal();
    EXPECT_EQ(w.window.contentsMargins(), QMargins(3, 3, 3, 3));
}

TEST(BorderFilter, ConsumesNoEvents)
{
    borderfiltertest::Window w;
    struct Probe : QObject
    {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress)
                ++seen;
            return false;
        }
    } probe;
    // Installed before the border filter, so it runs after it
    w.window.removeEventFilter(w.filter);
    w.window.installEventFilter(&probe);
    w.window.installEventFilter(w.filter);
    widgettest::hover(&w.window, QPoint(1, 1));
    widgettest::press(&w.window, QPoint(1, 1));
    EXPECT_EQ(probe.seen, 2);
}
