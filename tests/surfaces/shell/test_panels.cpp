#include "freelayoutfixture.h"

#include <QSignalSpy>
#include <QTest>

#include "zvtestenv.h"

namespace freelayouttest {

class PanelTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        makeLayout(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        moving = addPanel(QStringLiteral("moving"), QRectF(100, 100, 300, 200));
        obstacle = addPanel(QStringLiteral("obstacle"), QRectF(400, 300, 200, 200));
    }

    // Pointer steps through the top-level window, as the X server would send them.
    QPoint at(QWidget *widget, const QPoint &local) const { return widget->mapTo(window.get(), local); }
    void hover(QWidget *widget, const QPoint &local) { QTest::mouseMove(window->windowHandle(), at(widget, local)); }
    void press(QWidget *widget, const QPoint &local)
    {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(widget, local));
    }
    // Hovers, presses, drags by the offset in two steps, releases.
    void drag(ZFreeLayoutItem *panel, const QPoint &local, const QPoint &by)
    {
        hover(panel, local);
        press(panel, local);
        const QPoint start = at(panel, local);
        QTest::mouseMove(window->windowHandle(), start + by / 2);
        QTest::mouseMove(window->windowHandle(), start + by);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, start + by);
    }

    ZFreeLayoutItem *moving = nullptr;
    ZFreeLayoutItem *obstacle = nullptr;
};

TEST_F(PanelTest, HeaderDragsMoveKeepingTheGrabOffsetBordersResizeAndTheBodyDoesNothing)
{
    struct Case
    {
        const char *name;
        QPoint local;
        QPoint by;
        QRect expected;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {"header", QPoint(150, 10), QPoint(-60, 40), QRect(40, 140, 300, 200), Qt::ArrowCursor},
        {"body", QPoint(150, 100), QPoint(-60, 40), QRect(100, 100, 300, 200), Qt::ArrowCursor},
        {"right border", QPoint(298, 100), QPoint(-50, 30), QRect(100, 100, 249, 200), Qt::SizeHorCursor},
        {"bottom border", QPoint(150, 198), QPoint(0, -60), QRect(100, 100, 300, 139), Qt::SizeVerCursor},
        {"top-left corner", QPoint(1, 1), QPoint(30, 20), QRect(131, 121, 269, 179), Qt::SizeFDiagCursor},
        {"bottom-left corner", QPoint(1, 198), QPoint(-20, 20), QRect(81, 100, 319, 219), Qt::SizeBDiagCursor},
    };
    for (const Case &c : cases) {
        moving->setRelativeGeomerty(QRectF(100, 100, 300, 200));
        hover(moving, c.local);
        EXPECT_EQ(moving->cursor().shape(), c.cursor) << c.name;
        drag(moving, c.local, c.by);
        EXPECT_EQ(moving->geometry(), c.expected) << c.name;
        hover(window.get(), QPoint(990, 790));
    }
}

TEST_F(PanelTest, APinnedPanelNeitherMovesNorResizes)
{
    moving->setLock(true);
    drag(moving, QPoint(150, 10), QPoint(50, 50));
    drag(moving, QPoint(298, 100), QPoint(50, 0));
    EXPECT_EQ(moving->geometry(), QRect(100, 100, 300, 200));
}

TEST_F(PanelTest, PlacingSnapsToNeighboursAndWallsAndLeavesDeepOverlaps)
{
    moving->setRelativeGeomerty(QRectF(0, 0, 200, 200));
    struct Case
    {
        const char *name;
        QRect asked;
        int edges;
        QRect placed;
    };
    // The obstacle covers x 400-599, y 300-499
    const Case cases[] = {
        {"above: abut and align the left edge", QRect(405, 93, 200, 200), 0, QRect(400, 100, 200, 200)},
        {"below: abut and align", QRect(396, 504, 200, 200), 0, QRect(400, 500, 200, 200)},
        {"left: abut, tops too far apart", QRect(195, 310, 200, 200), 0, QRect(200, 310, 200, 200)},
        {"right: abut and align the top", QRect(606, 295, 200, 200), 0, QRect(600, 300, 200, 200)},
        {"corner contact", QRect(605, 505, 100, 100), 0, QRect(600, 500, 100, 100)},
        {"deep overlap stays", QRect(450, 350, 200, 200), 0, QRect(450, 350, 200, 200)},
        {"clamped in and pulled onto the walls", QRect(5, 700, 200, 200), 0, QRect(0, 600, 200, 200)},
        {"clamped at the right", QRect(900, 100, 200, 200), 0, QRect(800, 100, 200, 200)},
        {"bottom edge dragged onto the top of the obstacle", QRect(400, 50, 200, 246), 8, QRect(400, 50, 200, 250)},
        {"top edge stops 100 short", QRect(100, 350, 200, 50), 4, QRect(100, 299, 200, 101)},
        {"left edge stops 100 short", QRect(380, 100, 20, 200), 1, QRect(299, 100, 101, 200)},
        {"a dragged edge moves alone", QRect(300, 310, 95, 200), 2, QRect(300, 310, 100, 200)},
    };
    for (const Case &c : cases) {
        moving->setRegion(c.asked, c.edges);
        EXPECT_EQ(moving->geometry(), c.placed) << c.name;
    }
}

TEST_F(PanelTest, ADozenPanelsSnapWhenDraggedByTheirHeaders)
{
    window.reset();
    makeLayout(0, QSize(1200, 900));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A 4 x 3 grid of 250 x 250 panels, 300 pixels apart
    QList<ZFreeLayoutItem *> grid;
    for (int i = 0; i < 12; ++i)
        grid << addPanel(QStringLiteral("p%1").arg(i), QRectF(25 + (i % 4) * 300, 25 + (i / 4) * 300, 250, 250));
    struct Case
    {
        int panel;
        QPoint by;
        QRect placed;
    };
    const Case cases[] = {
        // Right edge 5 pixels short of the next panel, tops 6 apart: abut and align
        {0, QPoint(45, 6), QRect(75, 25, 250, 250)},
        // Bottom edge 4 pixels short of the panel below: abut, left edges 3 apart align
        {5, QPoint(-3, 46), QRect(325, 375, 250, 250)},
        // Dragged to 7 pixels from the layout's left wall: pulled onto it
        {4, QPoint(-18, -7), QRect(0, 318, 250, 250)},
        // Deep into a neighbour: left as it is
        {10, QPoint(150, 0), QRect(775, 625, 250, 250)},
    };
    for (const Case &c : cases) {
        drag(grid.at(c.panel), QPoint(100, 10), c.by);
        EXPECT_EQ(grid.at(c.panel)->geometry(), c.placed) << c.panel;
        hover(window.get(), QPoint(5, 890));
    }
}

TEST_F(PanelTest, AHiddenPanelIsNoObstacle)
{
    obstacle->setVisible1(false);
    moving->setRegion(QRect(405, 93, 200, 200), 0);
    EXPECT_EQ(moving->geometry(), QRect(405, 93, 200, 200));
}

TEST_F(PanelTest, WithLimitMouseNothingIsClampedAndTheDragConfinesThePointerUntilTheRelease)
{
    window.reset();
    makeLayout(ZFreeLayoutWidget::LimitMouse, QSize(900, 700));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ZFreeLayoutItem *panel = addPanel(QStringLiteral("panel"), QRectF(100, 100, 300, 200));
    panel->setRegion(QRect(800, 100, 300, 200), 0);
    EXPECT_EQ(panel->geometry(), QRect(800, 100, 300, 200));
    panel->setRelativeGeomerty(QRectF(100, 100, 300, 200));
    const QRect area(layout->mapToGlobal(QPoint(0, 0)), layout->size());
    for (const QPoint &local : {QPoint(150, 10), QPoint(298, 100)}) {
        hover(panel, local);
        press(panel, local);
        EXPECT_TRUE(panel->cursorClip().isClipped());
        EXPECT_EQ(panel->cursorClip().clippedRect(), area);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(panel, local));
        EXPECT_FALSE(panel->cursorClip().isClipped());
    }
}

TEST_F(PanelTest, APressMakesAManagedPanelCurrentButNotAFreePanelOrTheBackground)
{
    // An unmanaged panel over the layout, and a free panel as the time line makes them
    ZFreeLayoutItem *over = layout->addFloatChild(QStringLiteral("over"), new QWidget, QRectF(0.7, 0.05, 0.2, 0.2));
    EXPECT_EQ(over->parentWidget(), window.get());
    EXPECT_EQ(over->geometry(), QRect(700, 40, 200, 160));
    EXPECT_EQ(over->title(), QStringLiteral("over"));
    EXPECT_FALSE(layout->items().contains(over));
    over->hide();
    auto *floating = new ZFreeLayoutItem(QStringLiteral("float"), new QWidget, window.get());
    floating->setGeometry(700, 40, 200, 160);
    floating->show();
    floating->raise();
    EXPECT_TRUE(floating->ui().pin->isHidden());
    EXPECT_TRUE(floating->ui().close->isHidden());
    EXPECT_EQ(layout->currentItem(), nullptr);
    press(obstacle->content(), QPoint(50, 50));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(obstacle->content(), QPoint(50, 50)));
    EXPECT_EQ(layout->currentItem(), obstacle);
    press(floating, QPoint(50, 50));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(floating, QPoint(50, 50)));
    press(layout, QPoint(900, 700));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(layout, QPoint(900, 700)));
    EXPECT_EQ(layout->currentItem(), obstacle);
    // Painted highlighted while the window is active
    ASSERT_TRUE(zvtest::waitUntil([this] { return QApplication::activeWindow() == window.get(); }, 5000));
    const QImage current = obstacle->grab().toImage();
    const QImage other = moving->grab().toImage();
    EXPECT_EQ(current.pixelColor(2, 2), QColor("#3472c0"));
    EXPECT_EQ(other.pixelColor(2, 2), QColor("#2a2a2b"));
}

TEST_F(PanelTest, CloseAsksForManagedPanelsOnly)
{
    QSignalSpy visibility(moving, &ZFreeLayoutItem::visibleChanged);
    for (ZFrameDialog::StandardButton answer : {ZFrameDialog::Cancel, ZFrameDialog::Ok}) {
        QString shown;
        onModal([&shown, answer](ZFrameDialog *box) {
            shown = labelTexts(box);
            box->button(answer)->click();
        });
        moving->ui().close->click();
        EXPECT_TRUE(shown.contains(QStringLiteral("关闭后可通过窗口菜单再次打开。\n确认关闭【moving】？")))
            << shown.toStdString();
        EXPECT_EQ(moving->isVisible(), answer == ZFrameDialog::Cancel);
        EXPECT_EQ(moving->QWidget::isVisible(), answer == ZFrameDialog::Cancel);
    }
    ASSERT_EQ(visibility.size(), 1);
    EXPECT_EQ(visibility.at(0).at(0).toBool(), false);

    auto *floating = new ZFreeLayoutItem(QStringLiteral("float"), new QWidget, window.get());
    floating->show();
    floating->ui().close->click();
    EXPECT_TRUE(floating->isHidden());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace freelayouttest
