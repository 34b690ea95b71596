// The program list panel and its tab container: which groups get pages, routing, the buttons and
// the work-mode refresh.

#include <QCoreApplication>
#include <QHoverEvent>
#include <QSignalSpy>
#include <QStackedWidget>

#include "programlibfixture.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "model/show/zprogramitem.h"
#include "surfaces/mediapanels/zprogramlistwidget.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "surfaces/mediapanels/ztabcontainer.h"
#include "surfaces/mediapanels/ztabnaviwidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zmessages.h"
#include "zvmessagelog.h"

using namespace programlibtest;

namespace {


class ProgramPanel : public ProgramLibTest
{
protected:
    ZMediaGroup *topGroup(const QString &name, int type)
    {
        ZMediaManager *manager = ZMediaManager::instance();
        return manager->createGroup(ZSafeObjectRegistry::createGuid(), name, type, manager->root(), -1, false, true);
    }
};

TEST_F(ProgramPanel, ProgramAndSubProgramLibrariesGetPagesTheFirstStaysShown)
{
    ZTabContainer *tabs = panel->tabContainer();
    QSignalSpy shown(tabs, &ZTabContainer::currentChanged);
    ASSERT_EQ(tabs->tabNavi()->count(), 1);
    topGroup("媒体", 1);
    topGroup("预案", 8);
    EXPECT_EQ(tabs->tabNavi()->count(), 1);
    ZMediaGroup *sub = topGroup("子节目", 4);
    EXPECT_EQ(tabs->tabNavi()->count(), 2);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.last().at(0).toInt(), 0);
    EXPECT_EQ(tabs->stackedWidget()->count(), 1);
    EXPECT_EQ(tabs->stackedWidget()->widget(0), page);
    // A folder of the sub-program library reaches its page, not a new tab
    ZMediaGroup *folder = ZMediaManager::instance()->createGroup(ZSafeObjectRegistry::createGuid(), "子-文件夹", 4,
                                                                 sub, -1, false, true);
    auto *subPage = qobject_cast<ZContainerListViewWidget *>(tabs->pageOf(sub));
    ASSERT_NE(subPage, nullptr);
    EXPECT_NE(subPage->rowOf(folder), nullptr);
    EXPECT_EQ(page->rowOf(folder), nullptr);
    EXPECT_EQ(tabs->tabNavi()->count(), 2);

    // Removing the top-level group takes its page; a group without a tab changes nothing
    QPointer<ZContainerListViewWidget> guard(subPage);
    ZMediaManager::instance()->deleteGroup(sub);
    EXPECT_EQ(tabs->tabNavi()->count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    tabs->removeGroup(topGroup("其他", 1));
    EXPECT_EQ(tabs->tabNavi()->count(), 1);
}

// The button "另存为节目" saves what the stage shows into this library, whichever group another
// panel made current (a pre-plan group, none): the folder chosen on the page, else the first folder
// that is no main-KV folder, becomes the current group, and the save command of its kind runs
// (1399, or 1422 for the main-KV folder).
TEST_F(ProgramPanel, TheSaveButtonSavesIntoThisLibraryWhicheverGroupIsCurrent)
{
    ZMediaManager *manager = ZMediaManager::instance();
    ZMediaGroup *preplans = topGroup("预案", 8);
    ZMediaGroup *preplanGroup =
        manager->createGroup(ZSafeObjectRegistry::createGuid(), "预案组1", 8, preplans, -1, false, true);
    struct Case
    {
        const char *what;
        ZMediaGroup *current; // the media manager's, as another panel left it
        ZMediaGroup *chosen; // the page's row, null for none
        ZMediaGroup *target;
        int command;
    };
    const Case cases[] = {
        {"a pre-plan group current, no row chosen", preplanGroup, nullptr, folderA, 1399},
        {"no group current, no row chosen", nullptr, nullptr, folderA, 1399},
        {"a pre-plan group current, folder B chosen", preplanGroup, folderB, folderB, 1399},
        {"the main-KV folder chosen", preplanGroup, kvFolder, kvFolder, 1422},
    };
    zvtest::MessageLog<ZMsg::MenuCommand> probe;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        page->folderList()->setCurrentItem(c.chosen ? rowOf(c.chosen)->listItem() : nullptr);
        manager->setCurrentGroup(c.current);
        ASSERT_EQ(page->currentGroup() == nullptr, c.chosen == nullptr);
        probe.clear();
        panel->addProgramButton()->click();
        EXPECT_EQ(manager->currentGroup(), c.target);
        ASSERT_EQ(probe.count<ZMsg::MenuCommand>(), 1);
        EXPECT_EQ(probe.of<ZMsg::MenuCommand>().first(), c.command);
    }
}

// A folder made with the folder button is the chosen row once it comes, and the save button
// stores there
TEST_F(ProgramPanel, ANewFolderIsChosenWhenItIsMade)
{
    page->folderList()->setCurrentItem(rowOf(folderA)->listItem());
    const int folders = library->childCount();
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::Ok);
    panel->addFolderButton()->click();
    EXPECT_TRUE(seen.contains(QStringLiteral("新建节目分组"))) << qPrintable(seen.join(QStringLiteral(" | ")));
    ASSERT_TRUE(waitFor([&] { return library->childCount() == folders + 1; }));
    auto *made = qobject_cast<ZMediaGroup *>(library->children().last());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(waitFor([&] { return rowOf(made) != nullptr; }));
    EXPECT_EQ(page->currentGroup(), made);
    EXPECT_EQ(ZMediaManager::instance()->currentGroup(), made);
    // The save button stores there, though another panel makes its group current meanwhile
    ZMediaManager::instance()->setCurrentGroup(kvFolder);
    panel->addProgramButton()->click();
    EXPECT_EQ(ZMediaManager::instance()->currentGroup(), made);
}

TEST_F(ProgramPanel, AddProgramToolTipFollowsTheTab)
{
    QHoverEvent enter(QEvent::HoverEnter, QPointF(1, 1), QPointF(-1, -1));
    QCoreApplication::sendEvent(panel->addProgramButton(), &enter);
    EXPECT_EQ(panel->addProgramButton()->toolTip(), QString("另存为节目"));
    emit panel->tabContainer()->currentChanged(1);
    QCoreApplication::sendEvent(panel->addProgramButton(), &enter);
    EXPECT_EQ(panel->addProgramButton()->toolTip(), QString("添加子节目"));
    QCoreApplication::sendEvent(panel->addFolderButton(), &enter);
    EXPECT_EQ(panel->addFolderButton()->toolTip(), QString("新建分组"));
}

TEST_F(ProgramPanel, WorkModeChangedWalksStagePreplansAndTheirCloneSources)
{
    ZPrePlanMediaItem *root = addProgram("根", folderA);
    ZPrePlanMediaItem *clone = root->clone();
    QSignalSpy rootSpy(root, &ZPrePlanMediaItem::invokeTypeChanged);
    QSignalSpy cloneSpy(clone, &ZPrePlanMediaItem::invokeTypeChanged);
    ZProgramListWidget::WorkModeChanged(true);
    EXPECT_EQ(rootSpy.count() + cloneSpy.count(), 0);
    ZPreplanInvoker::instance()->preOpen(clone, preedit);
    for (bool flag : {true, false})
        ZProgramListWidget::WorkModeChanged(flag);
    EXPECT_EQ(cloneSpy.count(), 2);
    EXPECT_EQ(rootSpy.count(), 2);
    // Through the message of a changed pre-edit mode
    zmsg::post<ZMsg::WorkModeSwitched>(nullptr, true, false);
    EXPECT_EQ(rootSpy.count(), 3);
}

TEST_F(ProgramPanel, SaveProgramMessageSavesIntoTheCurrentFolder)
{
    ZPrePlanMediaItem *source = addProgram("源", folderA);
    ZProgramItem *program = ZPreplanInvoker::instance()->preOpen(source, output).value(0);
    ASSERT_NE(program, nullptr);
    page->folderList()->setCurrentItem(rowOf(folderB)->listItem());
    ASSERT_EQ(page->currentGroup(), folderB);
    const int before = folderB->childCount();
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::Ok);
    zmsg::post<ZMsg::SaveProgram>(nullptr, program->guid(), false);
    EXPECT_TRUE(seen.contains(QStringLiteral("另存为节目")));
    ASSERT_EQ(folderB->childCount(), before + 1);
    auto *made = qobject_cast<ZPrePlanMediaItem *>(folderB->children().last());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(entryOf(made), nullptr);
    // A GUID that names no program saves nothing
    zmsg::post<ZMsg::SaveProgram>(nullptr, ZSafeObjectRegistry::createGuid(), false);
    EXPECT_EQ(folderB->childCount(), before + 1);
}

TEST_F(ProgramPanel, MessagesFollowTheLibrary)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ASSERT_NE(entryOf(a1), nullptr);
    // Detached and attached again elsewhere
    folderA->removeChild(a1);
    EXPECT_EQ(rowOf(folderA)->entries().size(), 0);
    folderB->addChild(a1);
    EXPECT_NE(rowOf(folderB)->entryOf(a1), nullptr);
    // A program of another library reaches no page
    ZMediaGroup *media = topGroup("媒体", 1);
    ZPrePlanMediaItem *elsewhere = addProgram("别处", media);
    EXPECT_EQ(entryOf(elsewhere), nullptr);
}

} // namespace

// The library's queued news of a node that is gone before it arrives (a project closed behind an
// add) reaches the panel and changes nothing
TEST_F(ProgramPanel, NewsOfANodeGoneBeforeItArrivesIsDropped)
{
    auto *item = new ZFileMediaItem(1, ZSafeObjectRegistry::createGuid(), QStringLiteral("/nowhere/gone.mp4"));
    auto *group = new ZMediaGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("gone"), 0x20);
    zmsg::post<ZMsg::ItemCreated>(nullptr, item, true);
    zmsg::post<ZMsg::GroupCreated>(nullptr, group, true);
    zmsg::post<ZMsg::NodeAdded>(nullptr, static_cast<ZMediaNode *>(item), true);
    const int rows = page->findChildren<ZProgramListItemWidget *>().size();
    delete item;
    delete group;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->findChildren<ZProgramListItemWidget *>().size(), rows);
}
