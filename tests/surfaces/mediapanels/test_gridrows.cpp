// The grid makes tiles only for the rows in view and binds them to other items as it scrolls: the
// count of tiles stays that of a screen, and what a tile shows, its selection mark and what its
// clicks act on always belong to the item it shows now.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>

#include "panelfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplayarea.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/toolkit/widgets/ztextticker.h"
#include "base/core/zmessages.h"

using namespace paneltest;

namespace {

constexpr int kTileWidth = 109;

// Hands the library's "item removing" message to the grid, as the library panel does
class RemovalToGrid : public QObject
{
public:
    explicit RemovalToGrid(ZMediaPlayContainer *grid) : m_grid(grid)
    {
        ZMsgEngine::instance()->subscribe(this, ZMsg::ItemRemoving);
    }
    ~RemovalToGrid() override { ZMsgEngine::instance()->removeReceiver(this); }

protected:
    void customEvent(QEvent *event) override
    {
        if (ZMediaItemBase *item = zmsg::read<ZMsg::ItemRemoving>(event))
            m_grid->removeMediaItem(item);
    }

private:
    ZMediaPlayContainer *m_grid;
};
constexpr int kTileHeight = 88;

class GridRows : public mediatest::LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        grid = std::make_unique<ZMediaPlayContainer>();
        grid->setTileSize(kTileWidth, kTileHeight);
        grid->resize(600, 500);
    }
    void TearDown() override
    {
        grid.reset();
        ZMediaPlayContainer::setKeyStateQuery({});
        LibraryTest::TearDown();
    }
    // Many items made inside one update of the group, then shown
    QList<ZMediaItemBase *> manyClips(int n)
    {
        QList<ZMediaItemBase *> made;
        media->beginUpdate();
        for (int i = 0; i < n; ++i)
            made << manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1,
                                            folder.filePath(QStringLiteral("c%1.mp4").arg(i)));
        media->endUpdate();
        return made;
    }
    void showGrid()
    {
        grid->setGroup(media, {});
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->relayout();
        QApplication::processEvents();
    }
    // Items still loading are not deleted (the delete entry leaves them) until their file is known
    // missing: waits for that
    static bool probed(const QList<ZMediaItemBase *> &items)
    {
        return QTest::qWaitFor(
            [&items] {
                return std::all_of(items.begin(), items.end(), [](ZMediaItemBase *item) {
                    return item->sourceState() == 6 || item->initState() != 2;
                });
            },
            30000);
    }
    QScrollBar *bar() const { return grid->scrollArea()->verticalScrollBar(); }
    void scrollTo(int value)
    {
        bar()->setValue(value);
        QApplication::processEvents();
    }
    // Every tile widget alive (bound, spare or waiting for deletion), after pending deletions
    int tileWidgets() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return grid->findChildren<ZMediaPlayerWidget *>().size();
    }
    // The rows a 500 px high grid shows, two more above and below, and one partly shown
    int screenOfTiles() const { return grid->columns() * (500 / (kTileHeight + 2) + 1 + 4 + 1); }

    std::unique_ptr<ZMediaPlayContainer> grid;
};

TEST_F(GridRows, OnlyTheRowsInViewHaveTilesAndTheyStayInTheirCells)
{
    const QList<ZMediaItemBase *> m = manyClips(600);
    showGrid();
    const int c = grid->columns();
    ASSERT_GT(c, 1);
    EXPECT_EQ(grid->laidOutCount(), 600);
    EXPECT_LE(grid->allWidgets().size(), screenOfTiles());
    EXPECT_GE(grid->allWidgets().size(), 5 * c) << "the rows in view have their tiles";
    EXPECT_TRUE(grid->tileOf(m.first()));
    EXPECT_FALSE(grid->tileOf(m.last()));
    // The area is as high as every row, the add tile's too
    const int rows = (600 + 1 + c - 1) / c;
    EXPECT_GE(grid->scrollArea()->widget()->height(), rows * (kTileHeight + 2));
    EXPECT_EQ(grid->cellOfNode(m.last()), QPoint(599 / c, 599 % c));

    // Scrolled down row by row to the end: the count of tiles stays a screen's
    for (int value = 0; value <= bar()->maximum(); value += 3 * (kTileHeight + 2)) {
        scrollTo(value);
        EXPECT_LE(tileWidgets(), 2 * screenOfTiles() + 16) << value;
    }
    scrollTo(bar()->maximum());
    ZMediaPlayerWidget *last = grid->tileOf(m.last());
    ASSERT_TRUE(last);
    EXPECT_FALSE(grid->tileOf(m.first()));
    EXPECT_EQ(last->mediaNode(), m.last());
    EXPECT_EQ(grid->cellOf(last), QPoint(599 / c, 599 % c));
    EXPECT_EQ(last->geometry(), QRect(3 + (599 % c) * (kTileWidth + 2), 3 + (599 / c) * (kTileHeight + 2),
                                      kTileWidth, kTileHeight));
    EXPECT_TRUE(last->isVisible());
    // Each tile shows the name of the item it is bound to now, not of one it showed before
    for (ZMediaDisplayWidget *widget : grid->allWidgets()) {
        auto *tile = static_cast<ZMediaPlayerWidget *>(widget);
        ASSERT_TRUE(tile->mediaItem());
        EXPECT_EQ(tile->nameTicker()->toolTip(), tile->mediaItem()->name());
        EXPECT_EQ(tile->playArea()->mediaItem(), tile->mediaItem());
        EXPECT_EQ(grid->tileOf(tile->mediaNode()), tile);
    }
    // The point on the last tile finds it
    EXPECT_EQ(grid->tileAt(last->mapToGlobal(QPoint(10, 10))), last);
    EXPECT_EQ(grid->cellOf(grid->addTile()), QPoint(600 / c, 600 % c));
}

TEST_F(GridRows, SelectionStaysWithTheItemsScrolledOutAndBack)
{
    Qt::KeyboardModifiers keys = Qt::NoModifier;
    ZMediaPlayContainer::setKeyStateQuery([&keys] { return keys; });
    const QList<ZMediaItemBase *> m = manyClips(400);
    showGrid();
    auto release = [this](ZMediaNode *node) {
        ZMediaPlayerWidget *tile = grid->revealTile(node);
        ASSERT_TRUE(tile);
        emit tile->itemMouseReleaseSignal(true);
    };
    auto press = [this](ZMediaNode *node, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(grid->revealTile(node), &event);
    };
    release(m[1]);
    keys = Qt::ControlModifier;
    press(m[1], Qt::Key_A, Qt::ControlModifier);
    release(m[3]);
    EXPECT_EQ(grid->selectedItems(), (QList<ZMediaItemBase *>{m[1], m[3]}));
    ZMediaPlayerWidget *first = grid->tileOf(m[1]);
    ASSERT_TRUE(first && first->isSelected());

    // Scrolled to the end: the marked tiles now show other items, unmarked; the selection stays
    scrollTo(bar()->maximum());
    EXPECT_FALSE(grid->tileOf(m[1]));
    EXPECT_EQ(grid->selectedItems(), (QList<ZMediaItemBase *>{m[1], m[3]}));
    EXPECT_TRUE(grid->selectedWidgets().isEmpty());
    for (ZMediaDisplayWidget *tile : grid->allWidgets())
        EXPECT_FALSE(tile->isSelected()) << tile->mediaItem()->name().toStdString();

    // Ctrl on a tile at the end adds it; back at the top the first two are marked again
    release(m[398]);
    EXPECT_EQ(grid->selectedItems(), (QList<ZMediaItemBase *>{m[1], m[3], m[398]}));
    scrollTo(0);
    ASSERT_TRUE(grid->tileOf(m[1]) && grid->tileOf(m[3]));
    EXPECT_TRUE(grid->tileOf(m[1])->isSelected());
    EXPECT_TRUE(grid->tileOf(m[3])->isSelected());
    EXPECT_FALSE(grid->tileOf(m[2])->isSelected());
    EXPECT_EQ(grid->selectedWidgets().size(), 2) << "only the tiles that exist";

    // Shift from the first to the last: the range over every row, scrolled out or never shown
    keys = Qt::NoModifier;
    press(m[1], Qt::Key_A, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(grid->revealTile(m[1]), &up);
    release(m[0]);
    EXPECT_EQ(grid->selectedItems(), QList<ZMediaItemBase *>{m[0]});
    keys = Qt::ShiftModifier;
    press(m[0], Qt::Key_A, Qt::ShiftModifier);
    release(m[399]);
    EXPECT_EQ(grid->selectedItems(), m);
    for (ZMediaDisplayWidget *tile : grid->allWidgets())
        EXPECT_TRUE(tile->isSelected());

    // Delete acts on every selected item, not only on the tiles in view
    keys = Qt::NoModifier;
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), true);
    QList<QString> guids;
    for (ZMediaItemBase *item : m)
        guids << item->guid();
    RemovalToGrid removal(grid.get());
    ASSERT_TRUE(probed(m));
    ZMediaDisplayWidget *current = grid->firstSelectedWidget();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->mediaItem(), m[0]);
    current->menuExec(1387);
    QApplication::processEvents();
    for (const QString &guid : guids)
        EXPECT_FALSE(manager->findItem(guid)) << guid.toStdString();
    EXPECT_EQ(grid->laidOutCount(), 0);
    EXPECT_TRUE(grid->selectedItems().isEmpty());
    EXPECT_TRUE(grid->allWidgets().isEmpty());
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), false);
}

TEST_F(GridRows, AClickOnARecycledTileActsOnTheItemItShowsNow)
{
    const QList<ZMediaItemBase *> m = manyClips(300);
    showGrid();
    zvtest::MessageLog<ZMsg::MediaDoubleClicked, ZMsg::CurrentItem> messages;
    // Every tile that exists at the top, then scrolled to the end: the same widgets show others
    const QList<ZMediaDisplayWidget *> before = grid->allWidgets();
    scrollTo(bar()->maximum());
    ZMediaPlayerWidget *tile = grid->tileOf(m[290]);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(before.contains(tile)) << "a tile of the top rows is bound again";
    const QPoint inside(tile->width() / 2, 10);
    QMouseEvent twice(QEvent::MouseButtonDblClick, inside, tile->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tile->playArea(), &twice);
    ASSERT_EQ(messages.of<ZMsg::MediaDoubleClicked>().size(), 1);
    EXPECT_EQ(messages.of<ZMsg::MediaDoubleClicked>().first(), m[290]);
    emit tile->itemMouseReleaseSignal(true);
    EXPECT_EQ(grid->selectedItems(), QList<ZMediaItemBase *>{m[290]});
    ASSERT_FALSE(messages.of<ZMsg::CurrentItem>().isEmpty());
    EXPECT_EQ(messages.of<ZMsg::CurrentItem>().last(), m[290]);

    // A held tile (its menu or dialog open) stays bound however the grid scrolls
    tile->hold(true);
    scrollTo(0);
    EXPECT_EQ(tile->mediaNode(), m[290]);
    EXPECT_EQ(grid->tileOf(m[290]), tile);
    tile->hold(false);
    scrollTo(1);
    EXPECT_FALSE(grid->tileOf(m[290]));
    // A deleted item's tile lets go of it; the rest close up
    RemovalToGrid removal(grid.get());
    ASSERT_TRUE(probed(m));
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), true);
    scrollTo(bar()->maximum());
    ZMediaPlayerWidget *again = grid->tileOf(m[295]);
    ASSERT_TRUE(again);
    const QString gone = m[295]->guid();
    emit again->itemMouseReleaseSignal(true);
    again->menuExec(1387);
    QApplication::processEvents();
    EXPECT_FALSE(manager->findItem(gone));
    EXPECT_EQ(grid->laidOutCount(), 299);
    const int c = grid->columns();
    ASSERT_TRUE(grid->tileOf(m[296]));
    EXPECT_EQ(grid->cellOf(grid->tileOf(m[296])), QPoint(295 / c, 295 % c));
    for (ZMediaDisplayWidget *widget : grid->allWidgets()) {
        ASSERT_TRUE(widget->mediaItem());
        EXPECT_NE(widget->mediaItem()->guid(), gone);
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), false);
}

TEST_F(GridRows, ArrowKeysWalkPrePlansIntoRowsNotMadeYet)
{
    ZMediaGroup *group = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), QStringLiteral("丙"));
    QList<ZPrePlanMediaItem *> p;
    group->beginUpdate();
    for (int i = 0; i < 120; ++i)
        p << addPrePlan(group, QStringLiteral("p%1").arg(i));
    group->endUpdate();
    grid->setGroup(group, {});
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    const int c = grid->columns();
    ASSERT_GE(c, 2);
    EXPECT_FALSE(grid->tileOf(p.last()));
    grid->selectMediaItem(p[0]);
    ASSERT_TRUE(grid->tileOf(p[0]));
    // Down row by row to the last rows: each step's tile exists, numbered and marked
    int at = 0;
    while (at + c < p.size()) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(grid->tileOf(p[at]), &down);
        at += c;
        ASSERT_EQ(grid->selectedItems(), QList<ZMediaItemBase *>{p[at]}) << at;
        ZMediaPlayerWidget *tile = grid->tileOf(p[at]);
        ASSERT_TRUE(tile) << at;
        EXPECT_TRUE(tile->isSelected());
        EXPECT_EQ(tile->indexNumber(), at + 1);
    }
    EXPECT_FALSE(grid->tileOf(p[0])) << "the first row is far out of view";
    EXPECT_GT(grid->scrollArea()->verticalScrollBar()->value(), 0);
}

} // namespace
