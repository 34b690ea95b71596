// Moving library items onto group rows in the running product, with the real pointer: a clip's
// tile dropped on another group's row of the library's group navigation moves the clip there, and
// the library then shows that group with the clip selected; a pre-plan's tile dropped on another
// group's row of the pre-plan panel moves the pre-plan there, and the panel shows it in its new group.

#include "firstshowfixture.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTimer>

#include "base/toolkit/dialogs/zframedialog.h"

#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zpreplangroupwidget.h"
#include "surfaces/mediapanels/ztabcontainerwidget.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "zvqueuedcommands.h"

namespace firstshowtest {

class LibraryRows : public FirstShow
{
protected:
    void openNewProject(const QString &name)
    {
        ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(folder.filePath(name + QStringLiteral(".Vox")), QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
        window->showPage(ZorvaneWindow::PlayPage);
        ASSERT_TRUE(zvtest::waitUntil([this] { return page->isVisible() && page->freeLayout()->width() > 600; }, 10000));
        ASSERT_TRUE(zvtest::waitUntil([&] { return library() && page->mediaLibrary()->getTabContainer(library()); }, 10000));
        // The output window of the one display goes under the main window
        ZUserCallerImpl::instance()->sysSetting({{QStringLiteral("OutputTop"), false}});
        ASSERT_TRUE(zvtest::waitUntil(
            [] { return !ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")); }, 10000));
    }
    // The navigation row of the group in the library panel, once it shows.
    ZGroupNaviItem *naviRowOf(ZMediaGroup *group) const
    {
        for (ZGroupNaviItem *row : page->mediaLibrary()->findChildren<ZGroupNaviItem *>()) {
            if (row->group() == group && row->isVisible())
                return row;
        }
        return nullptr;
    }
};

TEST_F(LibraryRows, AClipDroppedOnAnotherGroupsRowIsShownSelectedInThatGroup)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject(QStringLiteral("rows")));
    const QString path = zvtest::makeColourClip(folder.path(), QStringLiteral("red.mp4"), QStringLiteral("red"), 5);
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg made no clip";
    ZMediaLibWidget::setFileChooser(
        [&](QWidget *, const QString &, const QString &, const QString &, int) { return QStringList{path}; });
    ZMediaLibWidget *panel = page->mediaLibrary();
    panel->onSwitchTab(library());
    ASSERT_TRUE(panel->menufun_addFileMedia());
    ASSERT_TRUE(zvtest::waitUntil([&] { return itemNamed(library(), QStringLiteral("red.mp4")) != nullptr; }, 10000));
    ZMediaItemBase *clip = itemNamed(library(), QStringLiteral("red.mp4"));

    // Another group of the navigation that takes clips
    ZMediaGroup *other = nullptr;
    for (ZMediaGroup *group : ZMediaManager::instance()->topGroups()) {
        if (!other && group != library() && (group->acceptTypes() & clip->mediaType()) && naviRowOf(group))
            other = group;
    }
    ASSERT_NE(other, nullptr) << "no other group of the navigation takes clips";
    panel->onSwitchTab(library());
    ASSERT_TRUE(zvtest::waitUntil([&] { return panel->currentGroup() == library() && shownTileOf(clip); }, 10000));

    ZGroupNaviItem *row = naviRowOf(other);
    ASSERT_NO_FATAL_FAILURE(
        dragTileByPointer(shownTileOf(clip), row, row->rect().center(), [&] { return clip->parentNode() == other; }));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_EQ(panel->currentGroup(), other) << "the library stays on the clip's old group";
    ZTabContainerWidget *shown = panel->getTabContainer(other);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->selectedItems(), QList<ZMediaItemBase *>{clip}) << "the moved clip is not selected";
}

} // namespace firstshowtest

namespace firstshowtest {

// Answers the dialogs a call opens with their Ok.
class OkToAll
{
public:
    OkToAll()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            auto *frame = qobject_cast<ZFrameDialog *>(modal);
            if (!frame)
                frame = modal->findChild<ZFrameDialog *>();
            if (frame && frame->button(ZFrameDialog::Ok))
                frame->button(ZFrameDialog::Ok)->click();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

TEST_F(LibraryRows, APrePlanDroppedOnAnotherGroupsRowMovesThereAndIsShownSelected)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject(QStringLiteral("preplans")));
    ZPrePlanGroupWidget *panel = page->prePlanPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    ZMediaGroup *preplans = ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(preplans, nullptr);
    // The canvas saved as a pre-plan of the current group, and a second group from the panel's button
    {
        OkToAll ok;
        page->programEditArea()->menuFunc(ZMenuId::SaveAsPreplan);
        ASSERT_TRUE(zvtest::runQueuedCommands());
        const int groups = preplans->childCount();
        QAbstractButton *add = panel->findChild<QAbstractButton *>(QStringLiteral("addGroup"));
        ASSERT_NE(add, nullptr);
        add->click();
        ASSERT_TRUE(zvtest::waitUntil([&] { return preplans->childCount() == groups + 1; }, 10000));
    }
    ZMediaItemBase *preplan = nullptr;
    ZMediaGroup *own = nullptr;
    for (ZMediaNode *node : preplans->children()) {
        auto *group = qobject_cast<ZMediaGroup *>(node);
        for (ZMediaNode *child : group ? group->children() : QList<ZMediaNode *>()) {
            if (auto *item = qobject_cast<ZMediaItemBase *>(child)) {
                preplan = item;
                own = group;
            }
        }
    }
    ASSERT_NE(preplan, nullptr) << "the canvas made no pre-plan";
    auto *other = qobject_cast<ZMediaGroup *>(preplans->children().last());
    ASSERT_NE(other, own);
    ASSERT_FALSE(other->isKVGroup());
    const int ownRow = preplans->children().indexOf(own);
    const int otherRow = preplans->children().indexOf(other);
    ASSERT_EQ(panel->listWidget()->count(), preplans->childCount());

    // The pre-plan's own group shown; its tile dragged onto the other group's row
    panel->listWidget()->setCurrentRow(ownRow);
    ASSERT_TRUE(zvtest::waitUntil([&] { return shownTileOf(preplan) != nullptr; }, 10000)) << "no tile of the pre-plan";
    QListWidget *rows = panel->listWidget();
    const QPoint onRow = rows->visualItemRect(rows->item(otherRow)).center();
    // Pressed in its middle, where the call button shows under the pointer
    ASSERT_NO_FATAL_FAILURE(dragTileByPointer(shownTileOf(preplan), rows->viewport(), onRow,
                                              [&] { return preplan->parentNode() == other; }));
    ASSERT_TRUE(zvtest::runQueuedCommands());
    // Revealed in its new group: that row current, its page shown with the pre-plan selected
    ZMediaLibWidget *shown = panel->prePlanWidget();
    EXPECT_EQ(rows->currentRow(), otherRow);
    EXPECT_EQ(shown->currentGroup(), other);
    ZTabContainerWidget *page = shown->getTabContainer(other);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->selectedItems(), QList<ZMediaItemBase *>{preplan});
}

} // namespace firstshowtest
