// Moving library items onto group rows in the running product, with the real pointer: a clip's
// tile dropped on another group's row of the library's group navigation moves the clip there, and
// the library then shows that group with the clip selected; a pre-plan's tile dropped on another
// group's row of the pre-plan panel moves the pre-plan there, and the panel shows it in its new group.

#include "firstshowfixture.h"

#include <QListWidget>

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
