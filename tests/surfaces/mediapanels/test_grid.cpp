#include <gtest/gtest.h>

#include <QDataStream>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <memory>

#include "panelfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "base/core/zmsgengine.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zmessages.h"

using namespace paneltest;

namespace {

class Grid : public mediatest::LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ZMediaPlayContainer::setKeyStateQuery([this] { return keysDown; });
        grid = std::make_unique<ZMediaPlayContainer>();
        grid->setTileSize(109, 88);
        grid->resize(600, 500);
    }
    void TearDown() override
    {
        grid.reset();
        ZMediaPlayContainer::setKeyStateQuery({});
        LibraryTest::TearDown();
    }
    QList<ZMediaItemBase *> clips(ZMediaGroup *group, int n)
    {
        QList<ZMediaItemBase *> made;
        for (int i = 0; i < n; ++i)
            made << manager->createFileItem(group, ZSafeObjectRegistry::createGuid(), 1,
                                            folder.filePath(QStringLiteral("f%1.mp4").arg(i)));
        return made;
    }
    // A tile's release as the tile reports it (left or right button).
    void release(ZMediaNode *node, bool left = true) { emit grid->tileOf(node)->itemMouseReleaseSignal(left); }
    void press(ZMediaNode *node, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(grid->tileOf(node), &event);
    }
    void releaseKey(ZMediaNode *node)
    {
        QKeyEvent event(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(grid->tileOf(node), &event);
    }
    QList<ZMediaNode *> selected() const
    {
        QList<ZMediaNode *> nodes;
        for (ZMediaDisplayWidget *tile : grid->selectedWidgets())
            nodes << tile->mediaNode();
        return nodes;
    }

    std::unique_ptr<ZMediaPlayContainer> grid;
    Qt::KeyboardModifiers keysDown = Qt::NoModifier;
};

TEST(GridColumns, FollowTheWidth)
{
    struct Case {
        int width, bar, tile, columns;
    };
    const Case cases[] = {{50, 17, 109, 1}, {128, 17, 109, 1}, {239, 17, 109, 2}, {600, 17, 109, 5}, {1000, 17, 185, 5}};
    for (const Case &c : cases)
        EXPECT_EQ(ZMediaPlayContainer::columnsFor(c.width, c.bar, c.tile), c.columns) << c.width;
}

TEST_F(Grid, AddTileFollowsTheLastTileAndOnlyWhereItAdds)
{
    grid->setGroup(media, {});
    EXPECT_EQ(grid->cellOf(grid->addTile()), QPoint(0, 0));
    EXPECT_FALSE(grid->addTile()->isHidden());
    EXPECT_EQ(grid->addTile()->text(), QStringLiteral("点击添加资源文件"));

    const QList<ZMediaItemBase *> made = clips(media, 7);
    grid->relayout();
    const int c = grid->columns();
    ASSERT_GE(c, 1);
    EXPECT_EQ(grid->laidOutCount(), 7);
    for (int i = 0; i < made.size(); ++i)
        EXPECT_EQ(grid->cellOf(grid->tileOf(made[i])), QPoint(i / c, i % c));
    EXPECT_EQ(grid->cellOf(grid->addTile()), QPoint(7 / c, 7 % c));

    grid->resize(100, 500);
    grid->relayout();
    EXPECT_EQ(grid->columns(), 1);
    EXPECT_EQ(grid->cellOf(grid->addTile()), QPoint(7, 0));

    for (int type : {4, 16, 64}) {
        ZMediaGroup *group = type == 16 ? manager->topGroup(type) : addGroup(manager->root(), QStringLiteral("s"), type);
        ASSERT_TRUE(group) << type;
        grid->setGroup(group, {});
        EXPECT_TRUE(grid->addTile()->isHidden()) << type;
    }
    grid->setGroup(manager->topGroup(ZMediaManager::PlaylistGroupType), {});
    EXPECT_EQ(grid->addTile()->text(), QStringLiteral("点击添加播放列表"));
    EXPECT_FALSE(grid->addTile()->isHidden());

    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    EXPECT_FALSE(grid->group());
    EXPECT_TRUE(grid->allWidgets().isEmpty());
    EXPECT_TRUE(grid->addTile()->isHidden());
    EXPECT_FALSE(grid->isProjectOpen());
    zmsg::post<ZMsg::ProjectLoading>(nullptr, false);
    EXPECT_TRUE(grid->isProjectOpen());
}

// Items that come one message each while their group is read (a project of thousands) or in the
// media manager's batch (an import) are placed together at its end (every add laid out every tile
// again, each tile a window of the X server's)
TEST_F(Grid, ItemsAddedInARowArePlacedTogetherAtTheEnd)
{
    grid->setGroup(media, {});
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    media->beginUpdate();
    const QList<ZMediaItemBase *> made = clips(media, 30);
    for (ZMediaItemBase *item : made)
        grid->addMediaItem(item);
    EXPECT_TRUE(grid->relayoutPending());
    EXPECT_EQ(grid->laidOutCount(), 0);
    media->endUpdate();
    EXPECT_FALSE(grid->relayoutPending());
    const int c = grid->columns();
    ASSERT_EQ(grid->laidOutCount(), 30);
    for (int i = 0; i < made.size(); ++i) {
        ZMediaPlayerWidget *tile = grid->tileOf(made[i]);
        ASSERT_TRUE(tile) << i;
        EXPECT_EQ(grid->cellOf(tile), QPoint(i / c, i % c)) << i;
        EXPECT_TRUE(tile->isVisible()) << i;
    }
    EXPECT_EQ(grid->cellOf(grid->addTile()), QPoint(30 / c, 30 % c));
    // Placed on the screen too, once the scroll area has grown the grid's area to hold the rows:
    // side by side and row under row, the grid's spacing apart
    ASSERT_GT(c, 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return grid->tileOf(made[1])->geometry().left() == grid->tileOf(made[0])->geometry().right() + 1 + 2; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return grid->tileOf(made[c])->geometry().top() == grid->tileOf(made[0])->geometry().bottom() + 1 + 2; }, 5000))
        << grid->tileOf(made[c])->geometry().top() << " under " << grid->tileOf(made[0])->geometry().bottom();

    // Inside a batch nothing is placed until its end, whatever turns the event loop takes
    zmsg::post<ZMsg::BatchBegins>(nullptr, false);
    const QList<ZMediaItemBase *> more = clips(media, 5);
    for (ZMediaItemBase *item : more)
        grid->addMediaItem(item);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(grid->laidOutCount(), 30);
    EXPECT_TRUE(grid->relayoutPending());
    zmsg::post<ZMsg::BatchEnds>(nullptr, false);
    EXPECT_FALSE(grid->relayoutPending());
    EXPECT_EQ(grid->laidOutCount(), 35);
    EXPECT_EQ(grid->cellOf(grid->tileOf(more.last())), QPoint(34 / c, 34 % c));

    // One on its own is placed at once
    ZMediaItemBase *single = clips(media, 1).first();
    grid->addMediaItem(single);
    EXPECT_EQ(grid->laidOutCount(), 36);
    EXPECT_EQ(grid->cellOf(grid->tileOf(single)), QPoint(35 / c, 35 % c));
}

TEST_F(Grid, PrePlansAreNumberedInGroupOrderHiddenOnesToo)
{
    ZMediaGroup *group = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), QStringLiteral("甲"));
    QList<ZPrePlanMediaItem *> preplans;
    for (const char *name : {"a", "b", "c"})
        preplans << addPrePlan(group, QString::fromLatin1(name));
    grid->setGroup(group, [&preplans](ZMediaItemBase *item) { return item != preplans[1]; });
    EXPECT_EQ(grid->addTile()->text(), QStringLiteral("保存预案"));
    EXPECT_TRUE(grid->kvToggle()->isHidden());
    EXPECT_EQ(grid->laidOutCount(), 2);
    // The hidden one keeps its number on the item; it has no tile
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(preplans[i]->listIndex(), i + 1);
    EXPECT_FALSE(grid->tileOf(preplans[1]));
    for (int i : {0, 2}) {
        ASSERT_TRUE(grid->tileOf(preplans[i])) << i;
        EXPECT_EQ(grid->tileOf(preplans[i])->indexNumber(), i + 1);
    }
    EXPECT_EQ(manager->insertIndex(), -2);

    ZMediaGroup *kv = manager->createGroup(QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}"), QStringLiteral("主ZV"), 8,
                                           manager->topGroup(ZMediaManager::PrePlanGroupType), -1, false, true);
    grid->setGroup(kv, {});
    EXPECT_EQ(grid->addTile()->text(), QStringLiteral("保存主KV"));
    EXPECT_FALSE(grid->kvToggle()->isHidden());
    // The toggle on the add tile keeps the picture-KV setting
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_PIC_KV"), false);
    grid->kvToggle()->click();
    EXPECT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")));
    grid->kvToggle()->click();
    EXPECT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")));
}

TEST_F(Grid, ClickCtrlAndShiftRules)
{
    grid->setGroup(media, {});
    const QList<ZMediaItemBase *> m = clips(media, 5);
    grid->relayout();

    // Shift on nothing selected: the tile alone, as anchor
    keysDown = Qt::ShiftModifier;
    press(m[1], Qt::Key_A, Qt::ShiftModifier);
    ASSERT_TRUE(grid->shiftDown());
    release(m[1]);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{m[1]}));
    // Shift again on the only selected tile empties the selection
    release(m[1]);
    EXPECT_TRUE(selected().isEmpty());
    // A range from the anchor, then the other way replaces it
    release(m[2]);
    release(m[4]);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{m[2], m[3], m[4]}));
    release(m[0]);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{m[0], m[1], m[2]}));

    // Releasing any key clears both modifiers
    releaseKey(m[0]);
    EXPECT_FALSE(grid->shiftDown());
    keysDown = Qt::NoModifier;

    // Right click on one of several selected keeps them; a left click reduces to the tile
    release(m[1], false);
    EXPECT_EQ(selected().size(), 3);
    release(m[1], true);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{m[1]}));
    EXPECT_EQ(manager->insertIndex(), 1);

    // Ctrl toggles
    keysDown = Qt::ControlModifier;
    press(m[1], Qt::Key_A, Qt::ControlModifier);
    release(m[3]);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{m[1], m[3]}));
    release(m[1]);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{m[3]}));
    EXPECT_EQ(manager->insertIndex(), 3);

    // A key released elsewhere: the one-second check catches it
    keysDown = Qt::NoModifier;
    grid->checkModifiers();
    EXPECT_FALSE(grid->ctrlDown());
}

TEST_F(Grid, ArrowsAndReturnInPrePlanGroups)
{
    ZMediaGroup *group = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), QStringLiteral("乙"));
    QList<ZPrePlanMediaItem *> p;
    for (int i = 0; i < 7; ++i)
        p << addPrePlan(group, QStringLiteral("p%1").arg(i));
    grid->show();
    grid->setGroup(group, {});
    const int c = grid->columns();
    ASSERT_GE(c, 2);
    zvtest::MessageLog<ZMsg::CurrentItem, ZMsg::OpenTile> messages;

    // Nothing selected: nothing happens
    press(p[0], Qt::Key_Right);
    EXPECT_TRUE(messages.of<ZMsg::CurrentItem>().isEmpty());

    grid->selectMediaItem(p[0]);
    press(p[0], Qt::Key_Right);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{p[1]}));
    press(p[1], Qt::Key_Down);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{p[1 + c]}));
    EXPECT_EQ(manager->insertIndex(), 1 + c);
    grid->selectMediaItem(p[6]);
    const int before = messages.of<ZMsg::CurrentItem>().size();
    press(p[6], Qt::Key_Right);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{p[6]}));
    ASSERT_EQ(messages.of<ZMsg::CurrentItem>().size(), before + 1);
    EXPECT_EQ(messages.of<ZMsg::CurrentItem>().last(), p[6]);

    const int current = messages.of<ZMsg::CurrentItem>().size();
    press(p[6], Qt::Key_Return);
    ASSERT_EQ(messages.of<ZMsg::OpenTile>().size(), 1);
    EXPECT_EQ(messages.of<ZMsg::OpenTile>().first(), grid->tileOf(p[6]));
    ASSERT_EQ(messages.of<ZMsg::CurrentItem>().size(), current + 1) << "Return also names the current item";
    EXPECT_EQ(messages.of<ZMsg::CurrentItem>().last(), p[6]);
    EXPECT_EQ(messages.order().lastIndexOf(ZMsg::CurrentItem), messages.order().size() - 1) << "after 1011";

    // Arrows in a media group move nothing
    grid->setGroup(media, {});
    const QList<ZMediaItemBase *> m = clips(media, 3);
    grid->relayout();
    grid->selectMediaItem(m[0]);
    press(m[0], Qt::Key_Right);
    EXPECT_EQ(selected(), (QList<ZMediaNode *>{m[0]}));
}

TEST_F(Grid, HalfTileDropsMoveTheSelectionThroughTheMoveCommand)
{
    grid->setGroup(media, {});
    const QList<ZMediaItemBase *> m = clips(media, 4);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    grid->relayout();
    QApplication::processEvents();
    grid->selectMediaItems({m[0], m[1]});
    CommandPacks moves(ZPanelCommands::MoveMediaNodesId);
    zvtest::MessageLog<ZMsg::RevealItems> messages;

    // The drag's payload: the GUIDs of the selected items (a drag from another view)
    auto dropAt = [this](ZMediaNode *target, double fraction, const QString &format) {
        ZMediaPlayerWidget *tile = grid->tileOf(target);
        const QPoint inTile(int(tile->width() * fraction), tile->height() / 2);
        const QPoint pos = grid->mapFromGlobal(tile->mapToGlobal(inTile));
        QMimeData data;
        int n = 0;
        for (ZMediaDisplayWidget *selectedTile : grid->selectedWidgets()) {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << selectedTile->mediaNode()->guid();
            data.setData(format + QStringLiteral(";%1").arg(n++), bytes);
        }
        EXPECT_EQ(grid->tileAt(tile->mapToGlobal(inTile)), tile);
        QDragEnterEvent enter(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &move);
        const int position = grid->dropPosition();
        QDropEvent drop(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &drop);
        return position;
    };
    EXPECT_EQ(dropAt(m[3], 0.25, QStringLiteral("zmedia/video")), 1);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.guidList(0, 0), (QStringList{m[0]->guid(), m[1]->guid()}));
    EXPECT_EQ(moves.arg(0, 1).toString(), m[3]->guid());
    EXPECT_EQ(moves.arg(0, 2).toInt(), 1);
    EXPECT_TRUE(revealed(messages).isEmpty()); // queued
    QApplication::processEvents();
    ASSERT_EQ(revealed(messages).size(), 1);
    EXPECT_EQ(revealed(messages).first().size(), 2);

    grid->selectMediaItems({m[0]});
    EXPECT_EQ(dropAt(m[2], 0.75, QStringLiteral("zmedia/video")), 3);
    ASSERT_EQ(moves.count(), 2);
    EXPECT_EQ(moves.arg(1, 2).toInt(), 3);

    // A drag from elsewhere moves what it carries, not this grid's selection
    grid->selectMediaItems({m[1]});
    {
        ZMediaPlayerWidget *tile = grid->tileOf(m[0]);
        const QPoint pos = grid->mapFromGlobal(tile->mapToGlobal(QPoint(tile->width() / 4, tile->height() / 2)));
        QMimeData data;
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << m[3]->guid();
        data.setData(QStringLiteral("zmedia/video"), bytes);
        QDragEnterEvent enter(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &move);
        QDropEvent drop(pos, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.get(), &drop);
    }
    ASSERT_EQ(moves.count(), 3);
    EXPECT_EQ(moves.guidList(2, 0), QStringList{m[3]->guid()});
    EXPECT_EQ(moves.arg(2, 1).toString(), m[0]->guid());

    // A pre-plan format into a media group is not an internal move
    EXPECT_EQ(dropAt(m[2], 0.25, QStringLiteral("zmedia/preplan")), 0);
    EXPECT_EQ(moves.count(), 3);

    // Dropped on one of its own tiles, the selection moves beside it and the target stays
    grid->selectMediaItems({m[0], m[1], m[2]});
    EXPECT_EQ(dropAt(m[1], 0.75, QStringLiteral("zmedia/video")), 3);
    ASSERT_EQ(moves.count(), 4);
    const QStringList beside = moves.guidList(3, 0);
    EXPECT_EQ(QSet<QString>(beside.begin(), beside.end()), (QSet<QString>{m[0]->guid(), m[2]->guid()}));
    EXPECT_EQ(moves.arg(3, 1).toString(), m[1]->guid());
}

} // namespace
