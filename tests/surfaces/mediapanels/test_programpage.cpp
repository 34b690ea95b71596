// A program library page: selection, shortcuts, message 1158, sizes and its two dialogs.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QListWidgetItem>
#include <QShortcut>
#include <QTest>
#include <QApplication>

#include "programlibfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/stage/zstageitem.h"
#include "surfaces/mediapanels/ztabcontainer.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "zvqueuedcommands.h"
#include "base/core/zmessages.h"

using namespace programlibtest;

namespace {

class ProgramPage : public ProgramLibTest
{
protected:
    void trigger(const QString &name) { emit page->shortcutHandler()->record(name)->object()->activated(); }
};

TEST_F(ProgramPage, SelectedWidgetsListCurrentRowsThenTheirPrograms)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *b1 = addProgram("乙一", folderB);
    ZPrePlanMediaItem *b2 = addProgram("乙二", folderB);
    page->folderList()->setCurrentItem(rowOf(folderA)->listItem());
    EXPECT_EQ(page->currentGroup(), folderA);
    EXPECT_EQ(ZMediaManager::instance()->currentGroup(), folderA);
    entryOf(b2)->listItem()->setSelected(true);
    entryOf(b1)->listItem()->setSelected(true);
    const QList<ZProgramLibItemWidget *> selected = page->selectedItemWidgets();
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected.at(0), rowOf(folderA));
    EXPECT_EQ(selected.at(1), entryOf(b2));
    EXPECT_EQ(selected.at(2), entryOf(b1));
    // Another current row clears the former's flag and its programs' selection
    entryOf(a1)->listItem()->setSelected(true);
    page->folderList()->setCurrentItem(rowOf(folderB)->listItem());
    EXPECT_FALSE(rowOf(folderA)->isCurrent());
    EXPECT_FALSE(entryOf(a1)->listItem()->isSelected());
}

TEST_F(ProgramPage, ShortcutsActOnTheFirstSelectedWidget)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *a2 = addProgram("甲二", folderA);
    EXPECT_EQ(page->shortcutHandler()->names(),
              (QStringList{"Ctrl+C", "Ctrl+V", "Ctrl+X", "Delete", "Enter", "F2"}));
    selectPrograms({a1, a2});
    trigger("F2");
    EXPECT_TRUE(entryOf(a1)->nameEditor()->isHidden());
    trigger("Ctrl+C");
    EXPECT_EQ(page->clipboard().value(1), (QStringList{a1->guid(), a2->guid()}));
    trigger("Ctrl+X");
    EXPECT_EQ(page->clipboard().value(0), (QStringList{a1->guid(), a2->guid()}));
    selectPrograms({a1});
    trigger("F2");
    EXPECT_FALSE(entryOf(a1)->nameEditor()->isHidden());
    entryOf(a1)->nameEditor()->setText("甲一");
    entryOf(a1)->commitRename();
}

// Return in a name editor finishes the name: a folder's (which the editor kept before) and a
// program's, whose Return called the program to the stage as well.
TEST_F(ProgramPage, ReturnInANameEditorFinishesTheNameAndCallsNothing)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    QWidget *window = page->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(waitFor([window] { return window->isActiveWindow(); }));
    ZProgramListItemWidget *row = rowOf(folderA);
    row->pressHead();
    ASSERT_EQ(page->selectedItemWidgets(), QList<ZProgramLibItemWidget *>{row});
    trigger("F2");
    ASSERT_TRUE(row->nameEditor()->isVisible());
    ASSERT_TRUE(waitFor([row] { return QApplication::focusWidget() == row->nameEditor(); }));
    row->nameEditor()->setText("ShowA");
    QTest::keyClick(row->nameEditor(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([this] { return folderA->name() == "ShowA"; })) << folderA->name().toStdString();
    EXPECT_TRUE(row->nameEditor()->isHidden());

    row->setCurrent(false);
    selectPrograms({a1});
    trigger("F2");
    ZProgreamListDispItem *entry = entryOf(a1);
    ASSERT_TRUE(waitFor([entry] { return QApplication::focusWidget() == entry->nameEditor(); }));
    entry->nameEditor()->setText("甲一改");
    QTest::keyClick(entry->nameEditor(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([a1] { return a1->name() == "甲一改"; })) << a1->name().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(a1->instanceOnStage(output, true), nullptr) << "Return in the editor called the program";
    EXPECT_EQ(a1->instanceOnStage(preedit, true), nullptr) << "Return in the editor called the program";
}

TEST_F(ProgramPage, ReturnOpensTheOneSelectedProgramOnTheRealModeStage)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    // A folder row alone opens nothing
    page->folderList()->setCurrentItem(rowOf(folderA)->listItem());
    trigger("Enter");
    QCoreApplication::processEvents();
    EXPECT_TRUE(output->programList().isEmpty());
    rowOf(folderA)->setCurrent(false);
    for (bool real : {true, false}) {
        ZConfiger::instance()->setConfigValue("RealMode", real);
        selectPrograms({a1});
        trigger("Enter");
        ZStageItem *stage = real ? output : preedit;
        EXPECT_TRUE(waitFor([&] { return a1->instanceOnStage(stage, true) != nullptr; })) << real;
    }
    ZConfiger::instance()->setConfigValue("RealMode", true);
}

TEST_F(ProgramPage, ProjectOpenMakesRowZeroCurrent)
{
    page->folderList()->setCurrentItem(rowOf(folderB)->listItem());
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    EXPECT_EQ(page->folderList()->currentRow(), 0);
    EXPECT_EQ(page->currentGroup(), kvFolder);
    EXPECT_TRUE(rowOf(kvFolder)->isCurrent());
}

TEST_F(ProgramPage, RowsStayAtLeast395Wide)
{
    panel->show();
    page->resize(300, 200);
    EXPECT_EQ(rowOf(folderA)->width(), 395);
    EXPECT_EQ(page->folderList()->width(), 300);
    page->resize(700, 200);
    EXPECT_EQ(rowOf(folderA)->width(), 700);
}

TEST_F(ProgramPage, APageForgetsItsCurrentFolderWhenItGoes)
{
    page->folderList()->setCurrentItem(rowOf(folderB)->listItem());
    ASSERT_EQ(page->currentGroup(), folderB);
    ZMediaManager::instance()->deleteGroup(folderB);
    EXPECT_EQ(page->currentGroup(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->rows().size(), 2);
    // Saving into a page without a current folder does nothing
    panel->tabContainer()->saveProgram(nullptr);
}

TEST_F(ProgramPage, NewFolderTakesTheFirstFreeDefaultName)
{
    addFolder("节目-文件夹1");
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::Ok);
    const QString guid = page->newGroup(library);
    EXPECT_TRUE(seen.contains("新建节目分组"));
    EXPECT_TRUE(seen.contains("分组名称 :"));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    auto *made = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(guid));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), QString("节目-文件夹2"));
    EXPECT_EQ(made->parentNode(), library);
    EXPECT_NE(rowOf(made), nullptr);
    answerNextDialog(nullptr, ZTipDlg::Cancel);
    EXPECT_TRUE(page->newGroup(library).isEmpty());
}

TEST_F(ProgramPage, ASubProgramLibraryNamesItsFoldersAsSubProgramFolders)
{
    ZMediaGroup *subPrograms = ZMediaManager::instance()->createGroup(
        ZSafeObjectRegistry::createGuid(), QStringLiteral("子节目"), 4, ZMediaManager::instance()->root(), -1, true, true);
    ASSERT_NE(subPrograms, nullptr);
    answerNextDialog(nullptr, ZTipDlg::Ok);
    const QString guid = page->newGroup(subPrograms);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    auto *made = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(guid));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), QString("子节目-文件夹1"));
    EXPECT_EQ(made->parentNode(), subPrograms);
}

TEST_F(ProgramPage, SaveAsProgramEndsInTheInsertFlag)
{
    ZPrePlanMediaItem *source = addProgram("源", folderA);
    ZProgramItem *program = ZPreplanInvoker::instance()->preOpen(source, output).value(0);
    ASSERT_NE(program, nullptr);
    // The key-picture folder asks for a key picture's name, any other for a program's
    const std::pair<ZMediaGroup *, const char *> targets[] = {{folderB, "另存为节目"}, {kvFolder, "另存为主KV"}};
    for (const auto &[folder, title] : targets) {
        SCOPED_TRACE(title);
        QStringList seen;
        answerNextDialog(&seen, ZTipDlg::Ok);
        ZMediaItemBase *made = page->saveAsProgram(folder, program);
        EXPECT_TRUE(seen.contains(QString::fromUtf8(title)));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->parentGroup(), folder);
        EXPECT_EQ(qobject_cast<ZPrePlanMediaItem *>(made)->invokeType(), 0);
        EXPECT_NE(entryOf(qobject_cast<ZPrePlanMediaItem *>(made)), nullptr);
    }
}

// The program closed while the name dialog is open (a pre-plan called from a tablet, OSC, MIDI,
// time code or a peer): Ok makes nothing, of the program or of the stage
TEST_F(ProgramPage, SaveAsProgramOfAProgramClosedWhileItsNameIsAskedMakesNothing)
{
    ZPrePlanMediaItem *source = addProgram("源", folderA);
    ZProgramItem *program = ZPreplanInvoker::instance()->preOpen(source, output).value(0);
    ASSERT_NE(program, nullptr);
    const QPointer<ZProgramItem> watched(program);
    const QStringList before = childNames(folderB);
    bool closed = false;
    answerNextDialog(nullptr, ZTipDlg::Ok, [&](QDialog *) {
        closed = ZProgramManager::instance()->removeProgram(program);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    EXPECT_EQ(page->saveAsProgram(folderB, program), nullptr);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(watched.isNull()) << "the program is gone";
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(childNames(folderB), before);
}

} // namespace
