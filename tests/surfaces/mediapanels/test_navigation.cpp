#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDataStream>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTreeWidget>
#include <memory>

#include "panelfixture.h"
#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zgroupnaviwidget.h"
#include "surfaces/mediapanels/zlistwidget.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "surfaces/mediapanels/zsubgroupitem.h"
#include "surfaces/mediapanels/zsubgroupwidget.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "surfaces/mediapanels/ztabnaviwidget.h"
#include "zvqueuedcommands.h"
#include "zvmenuchoice.h"
#include "zvmenudump.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"

using namespace paneltest;

namespace {

using Navigation = mediatest::LibraryTest;

TEST_F(Navigation, PageMakesViewsOnFirstUseAndForwards)
{
    ZTabContainerWidget page;
    page.setGroup(media, {});
    page.setThumbItemSize(185, 150);
    EXPECT_EQ(page.showMode(), 0);
    EXPECT_FALSE(page.currentView());
    EXPECT_TRUE(page.selectedWidgets().isEmpty());
    EXPECT_FALSE(page.targetGroup());
    page.setShowMode(7);
    EXPECT_EQ(page.showMode(), 0);

    page.setShowMode(ZTabContainerWidget::ThumbMode);
    page.setShowMode(ZTabContainerWidget::ListMode);
    ASSERT_TRUE(page.thumbView() && page.listView());
    EXPECT_EQ(page.currentView(), page.listView());
    EXPECT_EQ(page.view(2), page.thumbView());
    EXPECT_EQ(page.thumbView()->group(), media);
    EXPECT_EQ(page.thumbView()->tileSize(), QSize(185, 150));

    ZMediaItemBase *clip = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1, folder.filePath("x.mp4"));
    page.addMediaItem(clip);
    EXPECT_TRUE(page.thumbView()->tileOf(clip));
    EXPECT_TRUE(page.listView()->rowOf(clip));
    page.setSelectedMediaItems({clip});
    ASSERT_EQ(page.selectedWidgets().size(), 1);
    EXPECT_EQ(page.selectedWidgets(), page.listView()->selectedWidgets());

    // An empty filter keeps each view's own; a filter replaces both
    auto none = [](ZMediaItemBase *) { return false; };
    page.setGroup(media, none);
    EXPECT_TRUE(page.thumbView()->itemFilter() && page.listView()->itemFilter());
    page.setGroup(media, {});
    ASSERT_TRUE(page.thumbView()->itemFilter());
    EXPECT_FALSE(page.thumbView()->itemFilter()(clip));
    EXPECT_EQ(page.thumbView()->laidOutCount(), 0);

    page.setThumbItemSize(138, 112);
    EXPECT_EQ(page.thumbView()->tileSize(), QSize(138, 112));
}

// The library's list made after its group was filled (the operator switches to it later) shows
// every item and sub-group, and takes the selection mode the panel gave while tiles showed
TEST_F(Navigation, AListMadeLateShowsTheGroupAndTakesItsSelectionMode)
{
    ZTabContainerWidget page;
    page.setGroup(media, {});
    page.setShowMode(ZTabContainerWidget::ThumbMode);
    ZMediaItemBase *first = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1, folder.filePath("a.mp4"));
    ZMediaItemBase *second = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1, folder.filePath("b.mp4"));
    page.addMediaItem(first);
    page.addMediaItem(second);
    page.setSelectionMode(QAbstractItemView::ExtendedSelection);
    ASSERT_FALSE(page.listView());

    page.setShowMode(ZTabContainerWidget::ListMode);
    ASSERT_TRUE(page.listView());
    EXPECT_TRUE(page.listView()->rowOf(first));
    EXPECT_TRUE(page.listView()->rowOf(second));
    EXPECT_EQ(page.listView()->rowCount(), 2);
    auto *tree = page.listView()->findChild<QTreeWidget *>();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The creation notice of an item the list took when it was made, arriving late, adds no row
    page.addMediaItem(second);
    EXPECT_EQ(page.listView()->rowCount(), 2);

    // Shown again, the list neither doubles its rows nor loses the mode
    page.setShowMode(ZTabContainerWidget::ThumbMode);
    page.setSelectionMode(QAbstractItemView::SingleSelection);
    page.setShowMode(ZTabContainerWidget::ListMode);
    EXPECT_EQ(page.listView()->rowCount(), 2);
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(Navigation, TabsPagesAndGroups)
{
    auto navi = std::make_unique<ZTabNaviWidget>();
    ZMediaGroup *a = addGroup(manager->root(), QStringLiteral("A"), 1);
    ZMediaGroup *b = addGroup(manager->root(), QStringLiteral("B"), 1);
    ZMediaGroup *c = addGroup(manager->root(), QStringLiteral("C"), 1);
    QPointer<QWidget> pa = new QWidget, pb = new QWidget, pc = new QWidget;
    navi->addTab(a, pa);
    navi->addTab(b, pb);
    navi->addTab(c, pc);
    EXPECT_EQ(pb->objectName(), QStringLiteral("B"));
    EXPECT_EQ(navi->groupAt(1), b);
    EXPECT_FALSE(navi->groupAt(3));
    EXPECT_FALSE(navi->groupAt(-1));
    EXPECT_EQ(navi->pageOf(c), pc);

    QSignalSpy tabs(navi.get(), &ZTabNaviWidget::currentTabChanged);
    navi->selectTab(3);
    EXPECT_EQ(tabs.count(), 0);
    navi->selectTab(2);
    EXPECT_EQ(navi->currentIndex(), 2);
    EXPECT_EQ(tabs.count(), 2);

    // Removing the current tab: the reported index finds the page now current
    QList<QWidget *> pagesSeen;
    QObject::connect(navi.get(), &ZTabNaviWidget::currentTabChanged,
                     [&](int index) { pagesSeen << navi->pageAt(index); });
    navi->removeTab(c);
    EXPECT_TRUE(pc.isNull());
    ASSERT_FALSE(pagesSeen.isEmpty());
    EXPECT_EQ(pagesSeen.last(), pb.data());

    tabs.clear();
    navi->clearTabs();
    EXPECT_EQ(navi->count(), 0);
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(navi->pageAt(0), pa.data());
    EXPECT_EQ(navi->groupAt(1), b);

    // A page deleted by another owner first is not deleted again
    delete pa.data();
    navi.reset();
    EXPECT_TRUE(pb.isNull());
}

TEST(SubGroups, RemovingTheLastRowReportsNoneClearingReportsNothing)
{
    ZSubGroupWidget list;
    for (const char *name : {"a", "b"}) {
        auto *row = new QListWidgetItem(QString::fromLatin1(name), list.listWidget());
        list.listWidget()->setItemWidget(row, new ZSubGroupItem);
    }
    QSignalSpy current(&list, &ZSubGroupWidget::currentChanged);
    list.dragEnterSlot(QStringLiteral("b"));
    ASSERT_TRUE(list.currentRowWidget());
    EXPECT_TRUE(list.currentRowWidget()->isHighlighted());
    EXPECT_EQ(current.last().at(0).toInt(), 1);

    current.clear();
    list.clearItems();
    EXPECT_EQ(list.listWidget()->count(), 0);
    EXPECT_EQ(current.count(), 0);
    EXPECT_FALSE(list.currentRowWidget());

    new QListWidgetItem(QStringLiteral("c"), list.listWidget());
    current.clear();
    list.removeGroupItem(QStringLiteral("x"));
    EXPECT_EQ(list.listWidget()->count(), 1);
    list.removeRow(0);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.first().at(0).toInt(), -1);
}

TEST_F(Navigation, GroupRowsIconsAndCurrentRow)
{
    ZGroupNaviWidget navi;
    QSignalSpy current(&navi, &ZGroupNaviWidget::currentChanged);
    const QStringList cycle = ZGroupNaviWidget::iconCycle();
    ASSERT_EQ(cycle.size(), 10);
    const int start = ZGroupNaviWidget::nextIconIndex();
    QList<ZMediaGroup *> groups;
    for (int i = 0; i < 11; ++i) {
        groups << addGroup(manager->root(), QStringLiteral("g%1").arg(i), 1);
        navi.addGroupItem(groups.last());
    }
    EXPECT_EQ(navi.listWidget()->currentRow(), 0);
    EXPECT_EQ(current.count(), 1);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(navi.iconPathAt(i), cycle.at((start + i) % 10)) << i;
    EXPECT_EQ(cycle.first(), QStringLiteral(":/groupnavi/Resources/GroupNavi/icon_1.png"));

    navi.removeGroupItem(QStringLiteral("nobody"));
    EXPECT_EQ(navi.count(), 11);
    navi.removeGroupItem(QStringLiteral("g10"));
    EXPECT_EQ(navi.count(), 10);
    navi.addGroupItem(addGroup(manager->root(), QStringLiteral("g11"), 1));
    EXPECT_EQ(navi.iconPathAt(10), cycle.at((start + 10) % 10));

    EXPECT_EQ(navi.groupNameAt(2), QStringLiteral("g2"));
    EXPECT_TRUE(navi.groupNameAt(-1).isEmpty());
    navi.selectGroupByName(QStringLiteral("g3"));
    EXPECT_EQ(navi.currentGroupName(), QStringLiteral("g3"));
    EXPECT_EQ(navi.currentItem()->name(), QStringLiteral("g3"));
}

TEST_F(Navigation, GroupRenameRefusesTakenEmptyAndUnchangedNames)
{
    ZGroupNaviWidget navi;
    ZMediaGroup *mine = addGroup(manager->root(), QStringLiteral("mine"), 1);
    ZGroupNaviItem *item = navi.addGroupItem(mine);
    CommandPacks renames(ZPanelCommands::RenameGroupId);
    for (const QString &name : {QStringLiteral(""), QStringLiteral("mine"), media->name()}) {
        item->beginRename();
        item->editor()->setText(name);
        item->onNameEditFinished();
        EXPECT_EQ(mine->name(), QStringLiteral("mine")) << name.toStdString();
    }
    EXPECT_EQ(renames.count(), 0);
    item->beginRename();
    item->editor()->setText(QStringLiteral("yours"));
    item->onNameEditFinished();
    EXPECT_EQ(renames.count(), 1);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(mine->name(), QStringLiteral("yours"));
    EXPECT_EQ(navi.listWidget()->item(0)->text(), QStringLiteral("yours"));

    item->setRenameEnabled(false);
    item->beginRename();
    EXPECT_TRUE(item->editor()->isHidden());
}

TEST(GroupMenu, EntriesOnlyForUserDeviceProgramAndTemporaryGroups)
{
    for (int type : {1, 2, 4, 8, 16, 64})
        EXPECT_FALSE(ZGroupNaviItem::groupMenuHasEntries(type)) << type;
    for (int type : {128, 256, 512, 0x800})
        EXPECT_TRUE(ZGroupNaviItem::groupMenuHasEntries(type)) << type;
}

TEST_F(Navigation, DropMovesIntoTheGroupUnlessItHoldsTheSameFile)
{
    ZGroupNaviWidget navi;
    ZMediaGroup *target = addGroup(manager->root(), QStringLiteral("target"), 1);
    target->setAcceptTypes(-1);
    ZGroupNaviItem *item = navi.addGroupItem(target);
    const QString path = folder.filePath(QStringLiteral("same.mp4"));
    ZMediaItemBase *dragged = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1, path);
    CommandPacks moves(ZPanelCommands::MoveMediaNodesId);
    zvtest::MessageLog<ZMsg::RevealItems> messages;

    auto drop = [item](ZMediaItemBase *what) {
        QMimeData data;
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << what->guid();
        data.setData(QStringLiteral("zmedia/video"), bytes);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(item, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(item, &event);
    };
    drop(dragged);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.guidList(0, 0), QStringList{dragged->guid()});
    EXPECT_EQ(moves.arg(0, 1).toString(), target->guid());
    EXPECT_EQ(moves.arg(0, 2).toInt(), 2);
    ASSERT_EQ(revealed(messages).size(), 1);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(dragged->parentNode(), target);

    ZMediaItemBase *twin = manager->createFileItem(media, ZSafeObjectRegistry::createGuid(), 1, path);
    drop(twin);
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(twin->parentNode(), media);
}

} // namespace

namespace {

// The menu ids sent to the areas that run them (message 1005).
class MenuIdReceiver : public QObject
{
public:
    MenuIdReceiver() { ZMsgEngine::instance()->subscribe(this, ZMsg::MenuCommand); }
    ~MenuIdReceiver() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<int> ids;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto id = zmsg::read<ZMsg::MenuCommand>(event))
            ids << *id;
    }
};

} // namespace

// A navigation row outside a library panel has no panel's menu commands: the entry chosen in its
// group menu goes out as its menu id, to the areas that run it
TEST_F(Navigation, AGroupMenuChoiceWithoutThePanelsCommandsIsSentAsItsMenuId)
{
    ZGroupNaviWidget navi;
    navi.resize(200, 400);
    navi.show();
    ZGroupNaviItem *item = navi.addGroupItem(addGroup(manager->root(), QStringLiteral("tag"), 128));
    ASSERT_TRUE(item);
    MenuIdReceiver receiver;
    for (const QString &text : {QStringLiteral("删除"), QStringLiteral("重命名")}) {
        bool chosen = false;
        const QPoint at = item->rect().center();
        QCursor::setPos(item->mapToGlobal(at));
        EXPECT_TRUE(zvtest::withPopupMenu(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, item->mapToGlobal(at));
                QApplication::sendEvent(item, &event);
            },
            [&](QMenu *menu) { chosen = zvtest::chooseMenuEntry(menu, {text}); }));
        EXPECT_TRUE(chosen) << text.toStdString();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(receiver.ids, (QList<int>{1381, 1382}));
    EXPECT_EQ(manager->topGroupByName(QStringLiteral("tag"))->groupType(), 128) << "nothing ran here";
}
