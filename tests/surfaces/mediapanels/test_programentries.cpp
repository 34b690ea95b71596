// Program entries and folder rows: numbers, pictures, buttons by stage state, renaming and menus.

#include <QStackedWidget>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QTest>

#include "programlibfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/widgets/zlineedit.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvmessagelog.h"
#include "zvqueuedcommands.h"
#include "surfaces/dialogs/panels/zprogfilequicksettingdlg.h"
#include "base/core/zmessages.h"
#include "menurows.h"

using menurows::enabledIn;
using namespace programlibtest;

namespace {

class ProgramEntries : public ProgramLibTest
{
};

TEST_F(ProgramEntries, NumbersFollowFolderAndProgramPositions)
{
    addProgram("一", folderB);
    addProgram("二", folderB);
    ZPrePlanMediaItem *third = addProgram("三", folderB);
    ZProgreamListDispItem *entry = entryOf(third);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nameLabel()->text(), QString("3.3  三"));
    EXPECT_EQ(entry->nameLabel()->toolTip(), QString("三"));
    EXPECT_EQ(rowOf(folderB)->nameLabel()->text(), QString("3  乙"));
    EXPECT_EQ(rowOf(kvFolder)->nameLabel()->text(), QString("1  主KV"));

    // A folder moved to the front renumbers every row and entry
    ZMediaGroup *front = addFolder("丙");
    library->moveChild(front, 0);
    page->renumber();
    EXPECT_EQ(rowOf(front)->nameLabel()->text(), QString("1  丙"));
    EXPECT_EQ(rowOf(folderB)->nameLabel()->text(), QString("4  乙"));
    EXPECT_EQ(entry->nameLabel()->text(), QString("4.3  三"));
}

TEST_F(ProgramEntries, RowsGrowWithTheirEntriesAndAddingExpands)
{
    ZProgramListItemWidget *row = rowOf(folderA);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isExpanded());
    EXPECT_EQ(row->rowHeight(), 32);
    ZPrePlanMediaItem *one = addProgram("一", folderA);
    addProgram("二", folderA);
    EXPECT_TRUE(row->isExpanded());
    EXPECT_EQ(row->rowHeight(), 2 * 32 + 32 + 2);
    EXPECT_EQ(row->listItem()->sizeHint().height(), row->rowHeight());
    row->setExpanded(false);
    EXPECT_EQ(row->listItem()->sizeHint().height(), 32);
    row->setExpanded(true);

    // Removing programs keeps the row expanded and shrinks it to its head
    ZMediaManager::instance()->removeItem(one);
    EXPECT_EQ(row->entries().size(), 1);
    row->removeEntry(row->entries().first()->mediaItem());
    EXPECT_TRUE(row->isExpanded());
    EXPECT_EQ(row->rowHeight(), 32);
}

TEST_F(ProgramEntries, UsePictureByStageBits)
{
    struct Case
    {
        QList<ZStageItem *> stages;
        QString picture;
    };
    const QList<Case> cases = {
        {{}, QString()},
        {{output}, ":/project/Resources/project/icon_shishi.png"},
        {{preedit}, ":/project/Resources/project/icon_yubian.png"},
        {{output, preedit}, ":/project/Resources/project/icon_yubianshishi.png"},
    };
    int n = 0;
    for (const Case &c : cases) {
        ZPrePlanMediaItem *program = addProgram(QString("节目%1").arg(++n), folderA);
        ZPrePlanMediaItem *clone = program->clone();
        if (c.stages.size() > 0)
            ZPreplanInvoker::instance()->preOpen(program, c.stages.at(0));
        if (c.stages.size() > 1)
            ZPreplanInvoker::instance()->preOpen(clone, c.stages.at(1));
        program->updateUsingState();
        EXPECT_EQ(entryOf(program)->useLabel()->property("usePicture").toString(), c.picture) << n;
        container.clear();
    }
}

TEST_F(ProgramEntries, ButtonsFollowDataTypeInvokeTypeAndTheWorkingStage)
{
    struct Case
    {
        int dataType;
        int invokeType;
        bool onStage;
        bool push, pushEnabled, insert, insertEnabled, revoke;
    };
    const QList<Case> cases = {
        {1, 0, true, true, true, false, false, false},   {1, 1, true, false, false, true, false, false},
        {2, 0, true, false, false, false, false, true},  {1, 0, false, true, true, false, true, false},
        {1, 1, false, false, true, true, true, false},   {2, 1, false, false, true, true, true, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        ZPrePlanMediaItem *program = addProgram(QString("按钮%1").arg(++n), folderA, c.dataType);
        program->setInvokeType(c.invokeType);
        if (c.onStage)
            ZPreplanInvoker::instance()->preOpen(program, output);
        ZProgreamListDispItem *entry = entryOf(program);
        entry->onInvokeTypeChanged();
        EXPECT_EQ(!entry->pushButton()->isHidden(), c.push) << n;
        EXPECT_EQ(entry->pushButton()->isEnabled(), c.pushEnabled) << n;
        EXPECT_EQ(!entry->insertButton()->isHidden(), c.insert) << n;
        EXPECT_EQ(entry->insertButton()->isEnabled(), c.insertEnabled) << n;
        EXPECT_EQ(!entry->revokeButton()->isHidden(), c.revoke) << n;
        container.clear();
    }
}

TEST_F(ProgramEntries, TheWorkingStageFollowsRealMode)
{
    ZPrePlanMediaItem *program = addProgram("子", folderA, 2);
    ZPreplanInvoker::instance()->preOpen(program, preedit);
    ZProgreamListDispItem *entry = entryOf(program);
    entry->onInvokeTypeChanged();
    EXPECT_TRUE(entry->revokeButton()->isHidden());
    ZConfiger::instance()->setConfigValue("RealMode", false);
    entry->onInvokeTypeChanged();
    EXPECT_FALSE(entry->revokeButton()->isHidden());
    ZConfiger::instance()->setConfigValue("RealMode", true);
}

TEST_F(ProgramEntries, RevokeRemovesTheProgramsOfTheCurrentStage)
{
    ZPrePlanMediaItem *program = addProgram("子", folderA, 2);
    ZPreplanInvoker::instance()->preOpen(program, output);
    ASSERT_FALSE(output->programList().isEmpty());
    ZStageManager::instance()->setCurrentStage(output);
    program->updateUsingState();
    ZProgreamListDispItem *entry = entryOf(program);
    EXPECT_FALSE(entry->useLabel()->property("usePicture").toString().isEmpty());
    entry->revokeButton()->click();
    EXPECT_TRUE(output->programList().isEmpty());
    EXPECT_EQ(program->usingState(), 0);
    EXPECT_TRUE(entry->useLabel()->property("usePicture").toString().isEmpty());
}

TEST_F(ProgramEntries, KeyMarksAndAnInvisibleProgramHidesItsEntry)
{
    ZPrePlanMediaItem *program = addProgram("主", kvFolder, 1, 1);
    ZProgreamListDispItem *entry = entryOf(program);
    ASSERT_NE(entry, nullptr);
    program->bindKvShortcut(1);
    EXPECT_EQ(entry->kvLabel()->property("kvKey").toInt(), 1);
    program->bindKvShortcut(-1);
    EXPECT_EQ(entry->kvLabel()->property("kvKey").toInt(), -1);
    program->setVisible(false);
    EXPECT_TRUE(entry->listItem()->isHidden());
    program->setVisible(true);
    EXPECT_FALSE(entry->listItem()->isHidden());
}

TEST_F(ProgramEntries, RenameRefusesBlankAndTakenNamesAndAlwaysReenablesEnter)
{
    ZPrePlanMediaItem *program = addProgram("原名", folderA);
    addProgram("别名", folderB);
    ZProgreamListDispItem *entry = entryOf(program);
    QShortcut *enter = page->shortcutHandler()->record("Enter")->object();
    struct Case
    {
        QString text;
        QString warning;
        QString result;
    };
    const QList<Case> cases = {{"   ", "节目名称不能为空", "原名"},
                               {"别名", "与其他节目名称相同", "原名"},
                               {"  新名  ", QString(), "新名"},
                               {"新名", QString(), "新名"}};
    for (const Case &c : cases) {
        entry->startRename();
        EXPECT_FALSE(enter->isEnabled());
        EXPECT_FALSE(entry->nameEditor()->isHidden());
        entry->nameEditor()->setText(c.text);
        QStringList seen;
        if (!c.warning.isEmpty())
            answerNextDialog(&seen, ZTipDlg::Ok);
        entry->commitRename();
        if (!c.warning.isEmpty())
            EXPECT_TRUE(seen.contains(c.warning)) << c.text.toStdString();
        ASSERT_TRUE(zvtest::runQueuedCommands());
        EXPECT_EQ(program->name(), c.result);
        EXPECT_TRUE(enter->isEnabled());
        EXPECT_TRUE(entry->nameEditor()->isHidden());
    }
    EXPECT_EQ(entry->nameLabel()->text(), QString("2.1  新名"));
}

TEST_F(ProgramEntries, TheNameEditorSitsBeforeTheNameAndCommitsOnReturn)
{
    ZPrePlanMediaItem *program = addProgram("原名", folderA);
    ZProgreamListDispItem *entry = entryOf(program);
    entry->startRename();
    auto *box = qobject_cast<QBoxLayout *>(entry->layout());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->indexOf(entry->thumbLabel()) + 1, box->indexOf(entry->nameEditor()));
    EXPECT_EQ(box->indexOf(entry->nameEditor()) + 1, box->indexOf(entry->nameLabel()));
    EXPECT_EQ(entry->findChildren<ZLineEdit *>().size(), 1);
    entry->nameEditor()->setText("回车名");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(entry->nameEditor(), &press);
    EXPECT_TRUE(waitFor([&] { return program->name() == QString("回车名"); }));
    EXPECT_TRUE(entry->nameEditor()->isHidden());
    EXPECT_FALSE(entry->nameLabel()->isHidden());
}

TEST_F(ProgramEntries, AnotherPreplansReportLeavesTheColourAlone)
{
    ZPrePlanMediaItem *program = addProgram("一", folderA);
    ZPrePlanMediaItem *other = addProgram("二", folderA);
    ZProgreamListDispItem *entry = entryOf(program);
    ZMediaItemBase *media = ZMediaManager::instance()->findItem(program->fileInfos().value(0)->resourceid);
    ZMediaItemBase *otherMedia = ZMediaManager::instance()->findItem(other->fileInfos().value(0)->resourceid);
    ASSERT_NE(media, nullptr);
    ASSERT_NE(otherMedia, nullptr);
    ASSERT_NE(media, otherMedia);
    // Each pre-plan reports its files' state changes itself (queued)
    zvtest::MessageLog<ZMsg::CreatorState> reports;
    media->setSourceState(6);
    QCoreApplication::processEvents();
    ASSERT_FALSE(reports.of<ZMsg::CreatorState>().isEmpty());
    ASSERT_EQ(reports.of<ZMsg::CreatorState>().last(), program);
    EXPECT_TRUE(entry->nameLabel()->property("broken").toBool());
    otherMedia->setSourceState(7);
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.of<ZMsg::CreatorState>().last(), other) << "the other pre-plan reported";
    EXPECT_TRUE(entry->nameLabel()->property("broken").toBool());
    media->setSourceState(7);
    QCoreApplication::processEvents();
    EXPECT_FALSE(entry->nameLabel()->property("broken").toBool());
}

TEST_F(ProgramEntries, MenusOfHeadsAndPrograms)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *a2 = addProgram("甲二", folderA);
    ZPrePlanMediaItem *kv1 = addProgram("主一", kvFolder, 1, 1);
    ZPrePlanMediaItem *kv2 = addProgram("主二", kvFolder, 1, 1);
    // No head menu on the key-picture folder
    std::unique_ptr<ZDynamicMenu> kvHead(rowOf(kvFolder)->createMenu(true));
    EXPECT_EQ(kvHead->ids().size(), 1);
    std::unique_ptr<ZDynamicMenu> head(rowOf(folderA)->createMenu(true));
    EXPECT_TRUE(head->ids().contains(1387));
    EXPECT_TRUE(head->ids().contains(1405));

    selectPrograms({a1, a2});
    std::unique_ptr<ZDynamicMenu> two(rowOf(folderA)->createMenu(false));
    QList<int> ids = two->ids();
    ids.removeOne(two->menuId());
    EXPECT_EQ(ids, (QList<int>{1387, 1428, 1429, 1430}));
    selectPrograms({kv1, kv2});
    std::unique_ptr<ZDynamicMenu> kvTwo(rowOf(kvFolder)->createMenu(false));
    ids = kvTwo->ids();
    ids.removeOne(kvTwo->menuId());
    EXPECT_EQ(ids, (QList<int>{1387, 1414, 1415, 1416, 1428, 1429, 1430}));

    // Paste is greyed without a clipboard node of the row's kind
    EXPECT_FALSE(enabledIn(rowOf(folderA)->menuRows(false), 1430));
    page->setClipboard(1, {kv1->guid()});
    EXPECT_FALSE(enabledIn(rowOf(folderA)->menuRows(false), 1430));
    EXPECT_TRUE(enabledIn(rowOf(kvFolder)->menuRows(false), 1430));
    page->setClipboard(0, {a1->guid()});
    EXPECT_TRUE(enabledIn(rowOf(folderA)->menuRows(false), 1430));
}

TEST_F(ProgramEntries, APlainClickClearsOtherFoldersAndPosts1708)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *b1 = addProgram("乙一", folderB);
    ZPrePlanMediaItem *b2 = addProgram("乙二", folderB);
    selectPrograms({a1, b1, b2});
    zvtest::MessageLog<ZMsg::LibraryChanged> probe;
    rowOf(folderB)->onListItemClicked(entryOf(b1)->listItem());
    EXPECT_FALSE(entryOf(a1)->listItem()->isSelected());
    EXPECT_TRUE(entryOf(b1)->listItem()->isSelected());
    EXPECT_FALSE(entryOf(b2)->listItem()->isSelected());
    EXPECT_EQ(ZMediaManager::instance()->currentGroup(), folderB);
    EXPECT_TRUE(waitFor([&] { return probe.count<ZMsg::LibraryChanged>() == 1; }));
    EXPECT_EQ(probe.of<ZMsg::LibraryChanged>().value(0), b1) << "the program clicked";
}

// The quick-settings panel reads 1708 in the form the program list posts it: a click on a
// program there shows the pre-plan page
TEST_F(ProgramEntries, AClickOnAProgramShowsThePrePlanPageOfTheQuickSettings)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZProgFileQuickSettingDlg quick;
    ASSERT_NE(quick.settingStack()->currentIndex(), 1);
    zvtest::MessageLog<ZMsg::LibraryChanged> probe;
    rowOf(folderA)->onListItemClicked(entryOf(a1)->listItem());
    EXPECT_TRUE(waitFor([&] { return probe.count<ZMsg::LibraryChanged>() == 1; }));
    EXPECT_TRUE(waitFor([&] { return quick.settingStack()->currentIndex() == 1; }))
        << "the panel stays on page " << quick.settingStack()->currentIndex();
}

TEST_F(ProgramEntries, FolderRenameGoesThroughACommandAndRefusesSiblingNames)
{
    ZProgramListItemWidget *row = rowOf(folderA);
    struct Case
    {
        QString text;
        QString warning;
        QString result;
    };
    const QList<Case> cases = {{" ", "节目名称不能为空", "甲"}, {"乙", "与其他节目组名称相同", "甲"}, {" 丁 ", QString(), "丁"}};
    for (const Case &c : cases) {
        row->startRename();
        row->nameEditor()->setText(c.text);
        QStringList seen;
        if (!c.warning.isEmpty())
            answerNextDialog(&seen, ZTipDlg::Ok);
        row->onNameEditFinished();
        if (!c.warning.isEmpty())
            EXPECT_TRUE(seen.contains(c.warning)) << c.text.toStdString();
        ASSERT_TRUE(zvtest::runQueuedCommands());
        EXPECT_EQ(folderA->name(), c.result);
        EXPECT_TRUE(row->nameEditor()->isHidden());
    }
    EXPECT_EQ(row->nameLabel()->text(), QString("2  丁"));
}

} // namespace

namespace {

// The head's arrow folds and unfolds a folder that holds programs, as a double click on the head
// does; an empty folder's arrow stays off.
TEST_F(ProgramEntries, TheArrowFoldsAndUnfoldsAFolderWithPrograms)
{
    ZProgramListItemWidget *row = rowOf(folderA);
    ASSERT_NE(row, nullptr);
    auto *arrow = row->findChild<ZUILIB::ZToolButton *>(QStringLiteral("icon"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->isEnabled()) << "nothing to unfold";
    addProgram("一", folderA);
    ASSERT_TRUE(row->isExpanded());
    ASSERT_TRUE(arrow->isEnabled());
    row->window()->resize(400, 600);
    row->window()->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(arrow->isVisible());
    QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
    EXPECT_FALSE(row->isExpanded());
    EXPECT_EQ(row->listItem()->sizeHint().height(), 32);
    QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
    EXPECT_TRUE(row->isExpanded());
    EXPECT_EQ(row->listItem()->sizeHint().height(), 32 + 32 + 2);
}

} // namespace
