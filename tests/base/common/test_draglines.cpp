#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "widgettestutil.h"
#include "base/common/widgets/zdragline.h"
#include "base/common/widgets/zlistitemdragline.h"
#include "base/common/widgets/zmaskwidget.h"

namespace {
// Stand-in of the free layout's floating panel (file-local): lines find it by class name.
class ZFreeLayoutItem : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};
} // namespace

namespace {

// A 300 x 200 panel on black; a container at (0, 50) holds the line at (0, 40), 300 long.
struct LinePanel
{
    ZFreeLayoutItem panel;
    QWidget *container;
    ZDragLine *line;
    QSignalSpy *drags = nullptr;

    explicit LinePanel(Qt::Orientation orientation)
    {
        panel.resize(300, 200);
        panel.setAutoFillBackground(true);
        panel.setPalette(QPalette(Qt::black));
        container = new QWidget(&panel);
        container->setGeometry(0, 50, 300, 100);
        line = orientation == Qt::Horizontal ? new ZHorizontalDragLine(container) : new ZDragLine(orientation, container);
        if (orientation == Qt::Horizontal)
            line->setGeometry(0, 40, 300, 4);
        else
            line->setGeometry(150, 0, 4, 100);
        drags = new QSignalSpy(line, &ZDragLine::dragDown);
        panel.show();
    }
    ~LinePanel() { delete drags; }
    QPoint linePos() const { return line->mapTo(const_cast<ZFreeLayoutItem *>(&panel), QPoint(0, 0)); }
    static bool whitish(QColor c) { return c.red() > 100 && c.green() > 100 && c.blue() > 100; }
};

} // namespace

TEST(DragLine, ThicknessAndCursor)
{
    ZDragLine horizontal(Qt::Horizontal);
    ZDragLine vertical(Qt::Vertical);
    ZHorizontalDragLine shortcut;
    EXPECT_EQ(horizontal.maximumHeight(), 4);
    EXPECT_EQ(horizontal.minimumHeight(), 4);
    EXPECT_EQ(vertical.maximumWidth(), 4);
    EXPECT_EQ(shortcut.orientation(), Qt::Horizontal);
    EXPECT_EQ(shortcut.maximumHeight(), 4);
    EXPECT_TRUE(horizontal.hasMouseTracking());
    horizontal.setLineWidth(7);
    vertical.setLineWidth(2);
    EXPECT_EQ(horizontal.maximumHeight(), 7);
    EXPECT_EQ(vertical.maximumWidth(), 2);

    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&horizontal, &enter);
    EXPECT_EQ(horizontal.cursor().shape(), Qt::SplitVCursor);
    QApplication::sendEvent(&vertical, &enter);
    EXPECT_EQ(vertical.cursor().shape(), Qt::SplitHCursor);
    QApplication::sendEvent(&horizontal, &leave);
    EXPECT_EQ(horizontal.cursor().shape(), Qt::ArrowCursor);
}

TEST(DragLine, ShowFindsTheOverlayOfTheEnclosingPanel)
{
    LinePanel p(Qt::Horizontal);
    ZMaskWidget *mask = p.line->maskWidget();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->parentWidget(), &p.panel);
    EXPECT_EQ(mask->objectName(), QStringLiteral("dragLine"));
    EXPECT_TRUE(mask->isHidden());
    auto *second = new ZDragLine(Qt::Vertical, p.container);
    second->show();
    EXPECT_EQ(second->maskWidget(), mask); // lines of one panel share the overlay
}

struct DragCase
{
    const char *name;
    Qt::Orientation orientation;
    QPoint press;
    QList<QPoint> moves;
    QPoint release;
    int clamp; // 0: no adjuster
    int drawn;
    int reported;
};

inline std::ostream &operator<<(std::ostream &os, const DragCase &c)
{
    return os << c.name;
}

class DragLineDrag : public ::testing::TestWithParam<DragCase>
{
};

TEST_P(DragLineDrag, CopyFollowsThePointerAndReleaseReports)
{
    const DragCase &c = GetParam();
    LinePanel p(c.orientation);
    if (c.clamp)
        p.line->setDeltaAdjuster([clamp = c.clamp](int &d) { d = qBound(-clamp, d, clamp); });
    ZMaskWidget *mask = p.line->maskWidget();
    ASSERT_NE(mask, nullptr);
    int shows = 0;
    struct ShowCounter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &shows;
    mask->installEventFilter(&counter);

    widgettest::press(p.line, c.press);
    for (const QPoint &m : c.moves)
        widgettest::drag(p.line, m);

    if (!c.moves.isEmpty()) {
        EXPECT_TRUE(mask->isVisible());
        const QImage shot = p.panel.grab().toImage();
        const QPoint at = p.linePos();
        if (c.orientation == Qt::Horizontal) {
            EXPECT_TRUE(LinePanel::whitish(shot.pixelColor(at.x() + 100, at.y() + c.drawn + 1))) << "copy";
            EXPECT_FALSE(LinePanel::whitish(shot.pixelColor(at.x() + 100, at.y() + c.drawn + 5))) << "below copy";
            EXPECT_FALSE(LinePanel::whitish(shot.pixelColor(at.x() + 100, at.y() + c.drawn - 2))) << "above copy";
        } else {
            EXPECT_TRUE(LinePanel::whitish(shot.pixelColor(at.x() + c.drawn + 1, at.y() + 50))) << "copy";
            EXPECT_FALSE(LinePanel::whitish(shot.pixelColor(at.x() + c.drawn + 5, at.y() + 50))) << "beside copy";
        }
    }
    widgettest::release(p.line, c.release);
    EXPECT_FALSE(mask->isVisible());
    ASSERT_EQ(p.drags->count(), 1);
    EXPECT_EQ(p.drags->first().at(0).toInt(), c.reported);
    EXPECT_EQ(shows, c.moves.isEmpty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DragLineDrag,
    ::testing::Values(DragCase{"down 40", Qt::Horizontal, {10, 1}, {{10, 11}, {10, 41}}, {10, 41}, 0, 40, 40},
                      DragCase{"clamped at 25", Qt::Horizontal, {10, 1}, {{10, 41}}, {10, 41}, 25, 25, 25},
                      DragCase{"release elsewhere", Qt::Horizontal, {10, 1}, {{10, 41}}, {10, 30}, 0, 40, 29},
                      DragCase{"up", Qt::Horizontal, {10, 2}, {{10, -18}}, {10, -18}, 0, -20, -20},
                      DragCase{"sideways ignored", Qt::Horizontal, {10, 1}, {{90, 21}}, {150, 21}, 0, 20, 20},
                      DragCase{"vertical left", Qt::Vertical, {1, 10}, {{-29, 10}}, {-29, 60}, 0, -30, -30},
                      DragCase{"click", Qt::Horizontal, {10, 1}, {}, {10, 1}, 0, 0, 0},
                      DragCase{"click clamped", Qt::Horizontal, {10, 1}, {}, {10, 3}, 1, 0, 1}));

TEST(DragLine, MovesWithoutAButtonDoNothing)
{
    LinePanel p(Qt::Horizontal);
    widgettest::hover(p.line, QPoint(5, 1));
    widgettest::hover(p.line, QPoint(50, 3));
    widgettest::release(p.line, QPoint(50, 3)); // a release without a press
    EXPECT_EQ(p.drags->count(), 0);
    EXPECT_FALSE(p.line->maskWidget()->isVisible());
}

TEST(DragLine, LineOutsideAPanelStillReports)
{
    QWidget window;
    window.resize(200, 100);
    auto *line = new ZDragLine(Qt::Vertical, &window);
    line->setGeometry(100, 0, 4, 100);
    QSignalSpy drags(line, &ZDragLine::dragDown);
    window.show();
    ASSERT_NE(line->maskWidget(), nullptr);
    EXPECT_EQ(line->maskWidget()->parentWidget(), &window);
    widgettest::press(line, QPoint(2, 10));
    widgettest::drag(line, QPoint(-18, 10));
    widgettest::release(line, QPoint(-18, 10));
    ASSERT_EQ(drags.count(), 1);
    EXPECT_EQ(drags.first().at(0).toInt(), -20);

    ZDragLine alone(Qt::Horizontal); // its own window: no overlay, still reports
    QSignalSpy aloneDrags(&alone, &ZDragLine::dragDown);
    alone.show();
    EXPECT_EQ(alone.maskWidget(), nullptr);
    widgettest::press(&alone, QPoint(2, 1));
    widgettest::drag(&alone, QPoint(2, 9));
    widgettest::release(&alone, QPoint(2, 9));
    ASSERT_EQ(aloneDrags.count(), 1);
    EXPECT_EQ(aloneDrags.first().at(0).toInt(), 8);
}

namespace listdragtest {

// Content that counts the mouse events it gets.
class Content : public QWidget
{
public:
    int presses = 0, moves = 0, releases = 0;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++presses;
        e->ignore();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        ++moves;
        e->ignore();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        ++releases;
        e->ignore();
    }
};

// A list with one item whose widget is a drag line over a 20..100 pixel content and a 1 pixel handle.
struct List
{
    QListWidget list;
    QListWidgetItem *item;
    Content *content;
    QLabel *nested;
    ZListItemDragLine *line;

    explicit List(Qt::Orientation orientation = Qt::Vertical)
    {
        list.resize(300, 300);
        item = new QListWidgetItem(&list);
        content = new Content;
        nested = new QLabel(QStringLiteral("row"), content);
        nested->setGeometry(0, 30, 50, 10);
        if (orientation == Qt::Vertical) {
            content->setMinimumHeight(20);
            content->setMaximumHeight(100);
            item->setSizeHint(QSize(100, 41));
        } else {
            content->setMinimumWidth(30);
            content->setMaximumWidth(150);
            item->setSizeHint(QSize(61, 100));
        }
        line = new ZListItemDragLine(item, content, Qt::red, 1, orientation);
        list.setItemWidget(item, line);
        list.show();
        QApplication::processEvents();
    }
    Qt::CursorShape cursor() const { return line->cursor().shape(); }
};

} // namespace listdragtest

TEST(ListItemDragLine, LayoutAndExtents)
{
    listdragtest::List l;
    EXPECT_EQ(l.line->minimumExtent(), 21);
    EXPECT_EQ(l.line->maximumExtent(), 101);
    EXPECT_EQ(l.line->handle()->maximumHeight(), 1);
    EXPECT_EQ(l.line->height(), 41);
    EXPECT_EQ(l.line->handle()->geometry().bottom(), 40); // along the bottom edge
    EXPECT_TRUE(l.content->hasMouseTracking());
    EXPECT_TRUE(l.nested->hasMouseTracking());
    EXPECT_TRUE(l.line->hasMouseTracking());
    const QImage shot = l.line->grab().toImage();
    EXPECT_EQ(shot.pixelColor(50, 40), QColor(Qt::red));
}

struct HotCase
{
    int y;
    bool hot;
};

inline std::ostream &operator<<(std::ostream &os, const HotCase &c)
{
    return os << "y " << c.y;
}

class ListItemDragLineHot : public ::testing::TestWithParam<HotCase>
{
};

TEST_P(ListItemDragLineHot, BottomFivePixelsShowTheResizeCursor)
{
    listdragtest::List l;
    widgettest::hover(l.content, QPoint(60, GetParam().y));
    EXPECT_EQ(l.cursor(), GetParam().hot ? Qt::SizeVerCursor : Qt::ArrowCursor);
    widgettest::hover(l.content, QPoint(60, 2));
    EXPECT_EQ(l.cursor(), Qt::ArrowCursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListItemDragLineHot,
                         ::testing::Values(HotCase{2, false}, HotCase{35, false}, HotCase{36, true}, HotCase{39, true}));

TEST(ListItemDragLine, NestedWidgetsAreMeasuredOnTheDragLine)
{
    listdragtest::List l;
    widgettest::hover(l.nested, QPoint(5, 8)); // y 38 of the drag line
    EXPECT_EQ(l.cursor(), Qt::SizeVerCursor);
    widgettest::hover(l.nested, QPoint(5, 1)); // y 31
    EXPECT_EQ(l.cursor(), Qt::ArrowCursor);
}

TEST(ListItemDragLine, DragResizesTheItemWithinItsExtents)
{
    listdragtest::List l;
    widgettest::hover(l.content, QPoint(60, 38));
    widgettest::press(l.content, QPoint(60, 38));
    EXPECT_EQ(l.content->presses, 1); // the press is not consumed
    const int movesBefore = l.content->moves;
    widgettest::drag(l.content, QPoint(60, 58));
    EXPECT_EQ(l.item->sizeHint(), QSize(100, 61));
    widgettest::drag(l.content, QPoint(60, 500));
    EXPECT_EQ(l.item->sizeHint(), QSize(100, 101));
    widgettest::drag(l.content, QPoint(60, -500));
    EXPECT_EQ(l.item->sizeHint(), QSize(100, 21));
    widgettest::drag(l.content, QPoint(60, 30));
    EXPECT_EQ(l.item->sizeHint(), QSize(100, 33));
    EXPECT_EQ(l.content->moves, movesBefore); // the moves of the drag are consumed
    widgettest::release(l.content, QPoint(60, 30));
    EXPECT_EQ(l.content->releases, 1);
    EXPECT_EQ(l.cursor(), Qt::SizeVerCursor); // still the edge state after the release

    widgettest::hover(l.content, QPoint(60, 2));
    EXPECT_EQ(l.cursor(), Qt::ArrowCursor);
    widgettest::drag(l.content, QPoint(60, 80)); // not dragging: nothing changes
    EXPECT_EQ(l.item->sizeHint(), QSize(100, 33));
}

TEST(ListItemDragLine, PressOutsideTheHotZoneDoesNotDrag)
{
    listdragtest::List l;
    widgettest::hover(l.content, QPoint(60, 10));
    widgettest::press(l.content, QPoint(60, 10));
    widgettest::drag(l.content, QPoint(60, 40));
    widgettest::release(l.content, QPoint(60, 40));
    EXPECT_EQ(l.item->sizeHint(), QSize(100, 41));
}

TEST(ListItemDragLine, HorizontalClampsTheWidth)
{
    listdragtest::List l(Qt::Horizontal);
    EXPECT_EQ(l.line->minimumExtent(), 31);
    EXPECT_EQ(l.line->maximumExtent(), 151);
    const int w = l.line->width();
    widgettest::hover(l.line, QPoint(w - 2, 10));
    EXPECT_EQ(l.cursor(), Qt::SizeVerCursor);
    widgettest::press(l.line, QPoint(w - 2, 10));
    widgettest::drag(l.line, QPoint(w + 18, 10));
    EXPECT_EQ(l.item->sizeHint(), QSize(81, 100));
    widgettest::drag(l.line, QPoint(w + 500, 10));
    EXPECT_EQ(l.item->sizeHint(), QSize(151, 100));
    widgettest::drag(l.line, QPoint(-500, 10));
    EXPECT_EQ(l.item->sizeHint(), QSize(31, 100));
    widgettest::release(l.line, QPoint(-500, 10));
}

#include "test_draglines.moc"
