#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "panelfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "surfaces/mediapanels/zpreplangroupwidget.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "zvqueuedcommands.h"
#include "base/core/zmessages.h"
#include "zvmenuchoice.h"
#include "zvmenudump.h"
#include "menugolden.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "base/toolkit/widgets/zbuttongroup.h"
#include <QAbstractButton>

using namespace paneltest;
using mediatest::childNames;

namespace {

class PrePlanGroups : public mediatest::LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
        preplans = manager->topGroup(8);
        ASSERT_TRUE(preplans);
        // The pre-plan groups of a new project
        manager->addPrePlanGroupLocally(QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}"), QStringLiteral("主ZV"),
                                        preplans);
        manager->addPrePlanGroupLocally(ZSafeObjectRegistry::createGuid(), QStringLiteral("预案组1"), preplans);
        ASSERT_TRUE(preplans->childGroupAt(0) && preplans->childGroupAt(0)->isKVGroup());
        panel = std::make_unique<ZPrePlanGroupWidget>();
        panel->resize(900, 500);
        panel->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        panel.reset();
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_PIC_KV"), false);
        LibraryTest::TearDown();
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < list()->count(); ++row)
            texts << list()->item(row)->text();
        return texts;
    }
    ZUILIB::ZOrderListWidget *list() const { return panel->listWidget(); }
    void pointAtRow(int row)
    {
        const QRect rect = list()->visualItemRect(list()->item(row));
        QCursor::setPos(list()->viewport()->mapToGlobal(rect.center()));
    }
    // Right-clicks the list at the point as the operator does (the cursor there, the press, the
    // context menu event) and runs act in the menu that opens; false when none opened.
    bool withListMenu(const QPoint &at, const std::function<void(QMenu *)> &act)
    {
        QWidget *viewport = list()->viewport();
        QCursor::setPos(viewport->mapToGlobal(at));
        return zvtest::withPopupMenu(
            [&] {
                QTest::mousePress(viewport, Qt::RightButton, {}, at);
                QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
                QApplication::sendEvent(viewport, &event);
            },
            act);
    }
    QPoint rowCentre(int row) const { return list()->visualItemRect(list()->item(row)).center(); }
    // The group menu at the point as the operator sees it, after the current row's name.
    QStringList listMenuAt(const QPoint &at)
    {
        QStringList lines;
        if (!withListMenu(at, [&](QMenu *menu) { zvtest::describeMenu(menu, 0, &lines); }))
            lines << QStringLiteral("(no menu)");
        lines.prepend(QStringLiteral("current: %1").arg(list()->currentItem() ? list()->currentItem()->text() : "-"));
        return lines;
    }
    // The texts of the shown entries of the group menu at the point; empty when no menu opened.
    QStringList entriesAt(const QPoint &at)
    {
        QStringList texts;
        withListMenu(at, [&](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->isVisible() && !action->isSeparator())
                    texts << action->text();
            }
        });
        return texts;
    }
    bool chooseAt(int row, const QString &text)
    {
        bool chosen = false;
        withListMenu(rowCentre(row), [&](QMenu *menu) { chosen = zvtest::chooseMenuEntry(menu, {text}); });
        QCoreApplication::sendPostedEvents();
        return chosen;
    }

    ZMediaGroup *preplans = nullptr;
    std::unique_ptr<ZPrePlanGroupWidget> panel;
};

TEST_F(PrePlanGroups, RowsFollowTheLibraryAndEachGroupGetsAPage)
{
    EXPECT_EQ(rows(), (QStringList{preplans->childGroupAt(0)->name(), QStringLiteral("预案组1")}));
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(panel->getMediaLibWidget()->getTabContainer(preplans->childGroupAt(row))) << row;
    EXPECT_EQ(panel->getMediaLibWidget()->catalogMode(), ZMediaLibWidget::TabBar);

    ZMediaGroup *third = addGroup(preplans, QStringLiteral("预案组3"));
    EXPECT_EQ(rows().last(), QStringLiteral("预案组3"));
    EXPECT_EQ(list()->currentRow(), 2);
    EXPECT_EQ(manager->currentGroup(), third);
    ASSERT_TRUE(panel->getMediaLibWidget()->getTabContainer(third));

    // The first free number fills the gap
    EXPECT_EQ(panel->uniqueName(), QStringLiteral("预案组2"));
    panel->on_addGroup_clicked();
    EXPECT_EQ(rows(), (QStringList{preplans->childGroupAt(0)->name(), QStringLiteral("预案组1"),
                                   QStringLiteral("预案组3"), QStringLiteral("预案组2")}));

    manager->deleteGroup(third);
    EXPECT_FALSE(rows().contains(QStringLiteral("预案组3")));
    EXPECT_FALSE(panel->getMediaLibWidget()->getTabContainer(third));
}

TEST_F(PrePlanGroups, CompactPanelNamesEveryNewGroupAlike)
{
    ZPrePlanGroupWidget compact(nullptr, true);
    compact.on_addGroup_clicked();
    compact.on_addGroup_clicked();
    EXPECT_EQ(childNames(preplans).mid(2), (QStringList{QStringLiteral("播放预案"), QStringLiteral("播放预案")}));
    EXPECT_TRUE(compact.listWidget()->currentItem()->isSelected());
}

TEST_F(PrePlanGroups, RenamesTakeSuffixesAndRunAsCommands)
{
    addGroup(preplans, QStringLiteral("甲"));
    struct Case
    {
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("甲"), QStringLiteral("甲_1")},
        {QStringLiteral("  甲 "), QStringLiteral("甲_1")},
        {QStringLiteral("主KV"), QStringLiteral("主KV_1")},
        {QStringLiteral("预案组1"), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("乙"), QStringLiteral("乙")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(panel->renamedName(c.typed, 1), c.expected) << c.typed.toStdString();
    addGroup(preplans, QStringLiteral("甲_1"));
    EXPECT_EQ(panel->renamedName(QStringLiteral("甲"), 1), QStringLiteral("甲_2"));

    // Through the editor of the menu's rename entry
    ASSERT_TRUE(chooseAt(1, QStringLiteral("重命名")));
    auto *editor = list()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->maxLength(), 60);
    editor->setText(QStringLiteral("甲"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits on a later turn of the loop; the command is queued then
    EXPECT_TRUE(zvtest::waitUntil([this] { return preplans->childGroupAt(1)->name() == QStringLiteral("甲_2"); }, 10000));
    EXPECT_EQ(preplans->childGroupAt(1)->name(), QStringLiteral("甲_2"));
    EXPECT_EQ(list()->item(1)->text(), QStringLiteral("甲_2"));

    // The key-picture group keeps its name: its menu offers no rename
    EXPECT_FALSE(chooseAt(0, QStringLiteral("重命名")));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_FALSE(list()->findChild<QLineEdit *>() && list()->findChild<QLineEdit *>()->isVisible());
}

TEST_F(PrePlanGroups, MenuEntriesDependOnTheRowAndTheGroupCount)
{
    const QString remove = QStringLiteral("删除"), rename = QStringLiteral("重命名");
    EXPECT_FALSE(entriesAt(rowCentre(1)).contains(remove)) << "two rows only";
    EXPECT_TRUE(entriesAt(rowCentre(1)).contains(rename));
    addGroup(preplans, QStringLiteral("预案组2"));
    EXPECT_TRUE(entriesAt(rowCentre(1)).contains(remove));
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_FALSE(entriesAt(rowCentre(0)).contains(remove));
    EXPECT_FALSE(entriesAt(rowCentre(0)).contains(rename));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_FALSE(entriesAt(QPoint(5, list()->viewport()->height() - 2)).contains(rename)) << "no row under the cursor";
    // The entries, by their menu ids
    QList<std::pair<int, QString>> entries;
    withListMenu(rowCentre(1), [&](QMenu *menu) {
        auto *dynamic = qobject_cast<ZDynamicMenu *>(menu);
        ASSERT_TRUE(dynamic);
        EXPECT_EQ(dynamic->menuId(), 4097);
        for (int id : dynamic->ids()) {
            if (id != dynamic->menuId())
                entries.push_back({id, dynamic->item(id)->text});
        }
    });
    EXPECT_EQ(entries, (QList<std::pair<int, QString>>{{1381, remove}, {1382, rename}}));
}

TEST_F(PrePlanGroups, DeletingAGroupWithPrePlansAsksFirst)
{
    ZMediaGroup *empty = addGroup(preplans, QStringLiteral("空"));
    ZMediaGroup *full = addGroup(preplans, QStringLiteral("满"));
    addPrePlan(full, QStringLiteral("p"));

    EXPECT_TRUE(chooseAt(empty->indexInParent(), QStringLiteral("删除")));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_FALSE(rows().contains(QStringLiteral("空")));

    // Declined: no command, the group stays
    CommandPacks deletes(ZPanelCommands::DeleteGroupId);
    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::No);
    EXPECT_TRUE(chooseAt(full->indexInParent(), QStringLiteral("删除")));
    EXPECT_TRUE(seen.contains(QStringLiteral("删除预案分组")));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(deletes.count(), 0);
    EXPECT_TRUE(rows().contains(QStringLiteral("满")));
    answerNextBox(nullptr, ZFrameDialog::Yes);
    EXPECT_TRUE(chooseAt(full->indexInParent(), QStringLiteral("删除")));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_FALSE(rows().contains(QStringLiteral("满")));
}

TEST_F(PrePlanGroups, TheFirstRowNeverMovesAndOtherMovesAreCommands)
{
    ZMediaGroup *second = addGroup(preplans, QStringLiteral("乙"));
    const QStringList before = rows();
    CommandPacks moves(ZPanelCommands::MoveMediaNodesId);
    // The list has moved the row itself: it is put back
    list()->insertItem(2, list()->takeItem(0));
    panel->itemPosChanged(0, 2);
    EXPECT_TRUE(waitFor([&] { return rows() == before; }, 2000));
    EXPECT_EQ(moves.count(), 0);

    panel->itemPosChanged(2, 1);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.arg(0, 2).toInt(), 1);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(second->indexInParent(), 1);
    panel->itemPosChanged(1, 2);
    EXPECT_EQ(moves.arg(1, 2).toInt(), 3);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(second->indexInParent(), 2);

    // Without a network client this host has role 2: list rows stay
    panel->moveGroup(1, 2);
    EXPECT_EQ(rows(), childNames(preplans));
}

TEST_F(PrePlanGroups, CreateTypeFollowsTheKeyPictureGroupAndSetting)
{
    list()->setCurrentRow(1);
    EXPECT_EQ(panel->getCurPrePlanType(), ZPrePlanGroupWidget::PrePlan);
    list()->setCurrentRow(0);
    EXPECT_EQ(panel->getCurPrePlanType(), ZPrePlanGroupWidget::MainKV);
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_PIC_KV"), true);
    EXPECT_EQ(panel->getCurPrePlanType(), ZPrePlanGroupWidget::PictureKV);
}

TEST_F(PrePlanGroups, SelectMessageOutsideTheListChangesNothing)
{
    list()->setCurrentRow(1);
    ZMediaGroup *before = manager->currentGroup();
    zvtest::MessageLog<ZMsg::PreplanGroupRow> rowsChanged;
    zmsg::post<ZMsg::SelectPreplanGroup>(nullptr, 7, false);
    EXPECT_EQ(list()->currentRow(), -1);
    EXPECT_EQ(manager->currentGroup(), before);
    zmsg::post<ZMsg::SelectPreplanGroup>(nullptr, 0, false);
    EXPECT_EQ(manager->currentGroup(), preplans->childGroupAt(0));
    QCoreApplication::processEvents();
    ASSERT_FALSE(rowsChanged.of<ZMsg::PreplanGroupRow>().isEmpty());
    EXPECT_EQ(rowsChanged.of<ZMsg::PreplanGroupRow>().last(), 0);
}

TEST_F(PrePlanGroups, NamesAndIndicesCoverEveryGroupDepthFirst)
{
    ZMediaGroup *outer = addGroup(preplans, QStringLiteral("外"));
    addGroup(outer, QStringLiteral("内"));
    EXPECT_EQ(panel->getGroupIndex(QStringLiteral("内")), 3);
    EXPECT_EQ(panel->getGroupName(3), QStringLiteral("内"));
    EXPECT_EQ(panel->getGroupIndex(QStringLiteral("无")), -1);
    EXPECT_EQ(panel->getGroupName(-1), QString());
    EXPECT_EQ(panel->getGroupName(99), QString());
}

TEST_F(PrePlanGroups, MovingPrePlansByGroupNameRunsTheMoveCommand)
{
    ZMediaGroup *source = preplans->childGroupAt(1);
    ZPrePlanMediaItem *first = addPrePlan(source, QStringLiteral("a"));
    ZPrePlanMediaItem *second = addPrePlan(source, QStringLiteral("b"));
    ZMediaGroup *target = addGroup(preplans, QStringLiteral("目标"));
    CommandPacks moves(ZPanelCommands::MoveMediaNodesId);
    mediatest::Recorder moved({1706});
    panel->movePrePlanToGroup(first, {first, second}, QStringLiteral("目标"));
    EXPECT_EQ(moves.count(), 1);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(childNames(target), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(moved.count(1706), 1);
    panel->movePrePlanToGroup(first, {first}, QStringLiteral("无此组"));
    EXPECT_EQ(moves.count(), 1);
}

TEST_F(PrePlanGroups, RowTextIsCutAtSixtyBytesOnCharacterBoundaries)
{
    struct Case
    {
        QString text;
        int kept;
    };
    const QString wide = QString(31, QChar(0x4E2D));
    const QString emoji = QString(14, QChar('a')) + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(12);
    const Case cases[] = {
        {QString(70, QChar('x')), 60},
        {wide, 30},
        {QStringLiteral("x") + wide, 1 + 29},
        {emoji, 14 + 2 * 11},
        {QStringLiteral("短"), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZPrePlanGroupWidget::cutRowText(c.text).size(), c.kept) << c.text.toStdString();
}

} // namespace

// The group menu of the pre-plan group list, opened by a right click on a row, in the states that
// change it: the main-KV group or another, two rows or three, no row under the cursor. Against
// golden/preplan-group-menu.txt; re-recording: ZV_WRITE_GOLDEN=<this tree>/tests/surfaces/mediapanels/golden
// build-asan/bin/test_mediapanels --gtest_filter='PrePlanGroups.*Golden*'
TEST_F(PrePlanGroups, TheGroupMenuOfEachRowMatchesTheGoldenTable)
{
    QStringList lines;
    lines << QStringLiteral("## two rows, the pre-plan group") << listMenuAt(rowCentre(1));
    lines << QStringLiteral("## two rows, the main-KV group") << listMenuAt(rowCentre(0));
    addGroup(preplans, QStringLiteral("预案组2"));
    lines << QStringLiteral("## three rows, a pre-plan group") << listMenuAt(rowCentre(1));
    lines << QStringLiteral("## three rows, the last group") << listMenuAt(rowCentre(2));
    lines << QStringLiteral("## three rows, the main-KV group") << listMenuAt(rowCentre(0));
    lines << QStringLiteral("## no row under the cursor")
          << listMenuAt(QPoint(5, list()->viewport()->height() - 2));
    zvtest::expectGoldenLines(QStringLiteral(ZV_SOURCE_ROOT "/tests/surfaces/mediapanels/golden/preplan-group-menu.txt"),
                              lines);
}

// The entries chosen in the right-clicked row's menu act on that row's group: the rename opens the
// row's editor, the delete removes an empty group at once and asks first for one with pre-plans.
TEST_F(PrePlanGroups, EntriesChosenInTheGroupMenuActOnTheRightClickedGroup)
{
    ZMediaGroup *empty = addGroup(preplans, QStringLiteral("空"));
    ZMediaGroup *full = addGroup(preplans, QStringLiteral("满"));
    addPrePlan(full, QStringLiteral("p"));
    list()->setCurrentRow(0);

    ASSERT_TRUE(chooseAt(1, QStringLiteral("重命名")));
    auto *editor = list()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("预案组1"));
    QTest::keyClick(editor, Qt::Key_Escape);

    ASSERT_TRUE(chooseAt(empty->indexInParent(), QStringLiteral("删除")));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_FALSE(rows().contains(QStringLiteral("空")));

    QStringList seen;
    answerNextBox(&seen, ZFrameDialog::No);
    ASSERT_TRUE(chooseAt(full->indexInParent(), QStringLiteral("删除")));
    EXPECT_TRUE(seen.contains(QStringLiteral("删除预案分组")));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_TRUE(rows().contains(QStringLiteral("满")));
    answerNextBox(nullptr, ZFrameDialog::Yes);
    ASSERT_TRUE(chooseAt(full->indexInParent(), QStringLiteral("删除")));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_FALSE(rows().contains(QStringLiteral("满")));
}

// The pre-plan pages' menus (golden/library-preplan-menus.txt): a pre-plan's tile at each thumbnail
// size and used, the page's empty space and the add button, the main-KV group's tile and page.
TEST_F(PrePlanGroups, ThePrePlanPagesMenusMatchTheGoldenTable)
{
    menugolden::NoRefusals noRefusals;
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), false);
    ZMediaLibWidget *library = panel->prePlanWidget();
    menugolden::Table table;
    const auto grid = [library](ZMediaGroup *group) -> ZMediaPlayContainer * {
        for (ZMediaPlayContainer *container : library->findChildren<ZMediaPlayContainer *>()) {
            if (container->isVisible() && container->group() == group)
                return container;
        }
        return nullptr;
    };
    const auto onTile = [library, &grid](ZMediaGroup *group, ZMediaNode *node) {
        return [library, &grid, group, node] {
            ZMediaPlayContainer *page = grid(group);
            ZMediaPlayerWidget *tile = page ? page->tileOf(node) : nullptr;
            ASSERT_TRUE(tile) << "no tile";
            menugolden::rightClick(library, tile->mapTo(library, tile->rect().center()));
        };
    };
    const auto onBlank = [library, &grid](ZMediaGroup *group) {
        return [library, &grid, group] {
            ZMediaPlayContainer *page = grid(group);
            ASSERT_TRUE(page) << "no page";
            menugolden::rightClick(library, page->mapTo(library, QPoint(page->width() - 15, page->height() - 15)));
        };
    };
    const auto addButton = [library] {
        auto *buttons = library->findChild<ZButtonGroup *>(QStringLiteral("addAndDelete"));
        ASSERT_TRUE(buttons);
        qobject_cast<QAbstractButton *>(buttons->buttonById(11))->click();
    };
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    ZMediaGroup *plans = preplans->childGroupAt(1);
    ZPrePlanMediaItem *plan = addPrePlan(plans, QStringLiteral("plan"));
    list()->setCurrentRow(1);
    settle();
    ASSERT_EQ(manager->currentGroup(), plans);
    ASSERT_TRUE(grid(plans));
    for (int size : {0, 1, 2}) {
        library->menuExec(ZMenuId::SizeSmall - size);
        settle();
        table.record(QStringLiteral("pre-plan group, a pre-plan, size %1").arg(size), onTile(plans, plan));
    }
    plan->setUsed(true);
    table.record(QStringLiteral("pre-plan group, a used pre-plan"), onTile(plans, plan));
    table.record(QStringLiteral("pre-plan group, empty space"), onBlank(plans));
    table.record(QStringLiteral("pre-plan group, the add button"), addButton);
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), true);
    table.record(QStringLiteral("pre-plan group, groups shown, empty space"), onBlank(plans));
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), false);

    ZMediaGroup *kv = preplans->childGroupAt(0);
    ZPrePlanMediaItem *kvPlan = addPrePlan(kv, QStringLiteral("kv"));
    list()->setCurrentRow(0);
    settle();
    ASSERT_EQ(manager->currentGroup(), kv);
    table.record(QStringLiteral("main-KV group, its pre-plan"), onTile(kv, kvPlan));
    table.record(QStringLiteral("main-KV group, empty space"), onBlank(kv));

    menugolden::expectGolden(QStringLiteral("library-preplan-menus.txt"), table.lines);
}
