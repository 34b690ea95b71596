// The library's add menu and media item menu as the operator opens them: a right click on a tile of
// the library panel's thumbnail pages and on the empty space beside them and the panel's add button
// (golden/library-menus.txt: kinds of media, several chosen, the playlist, tools and user groups),
// a right click on a row of the list view and on the empty list (golden/library-list-menus.txt:
// kinds of media, several chosen, pre-plans, the pre-plan and main-KV groups): text, key, enabled
// state and picture of every shown entry. Then the effect of a few entries chosen with the
// keyboard in the opened menu.
// Re-recording (after a change meant to be seen):
//   set ZV_WRITE_GOLDEN to this tree's tests/surfaces/mediapanels/golden and run
//   build-asan/bin/test_mediapanels --gtest_filter='LibraryMenus*'

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "base/core/zconsttables.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/widgets/zbuttongroup.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "panelfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "menugolden.h"
#include "zvqueuedcommands.h"

using namespace paneltest;
using namespace menugolden;

namespace {

class LibraryMenus : public LibraryPanelTest, protected menugolden::Table
{
protected:
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    ZMediaPlayContainer *grid() const
    {
        for (ZMediaPlayContainer *container : panel->findChildren<ZMediaPlayContainer *>()) {
            if (container->isVisible() && container->group() == manager->currentLibGroup())
                return container;
        }
        for (ZMediaPlayContainer *container : panel->findChildren<ZMediaPlayContainer *>()) {
            if (container->isVisible())
                return container;
        }
        return nullptr;
    }
    // Shows the group in the panel and lays its tiles out.
    ZMediaPlayContainer *show(ZMediaGroup *group)
    {
        panel->onSwitchTab(group);
        settle();
        return grid();
    }
    std::function<void()> onTile(ZMediaPlayContainer *container, ZMediaNode *node)
    {
        return [this, container, node] {
            ZMediaPlayerWidget *tile = container->tileOf(node);
            ASSERT_TRUE(tile) << "no tile";
            rightClick(panel.get(), tile->mapTo(panel.get(), tile->rect().center()));
        };
    }
    std::function<void()> onBlank(ZMediaPlayContainer *container)
    {
        return [this, container] {
            const QPoint corner(container->width() - 15, container->height() - 15);
            rightClick(panel.get(), container->mapTo(panel.get(), corner));
        };
    }
    std::function<void()> addButton()
    {
        return [this] {
            auto *group = panel->findChild<ZButtonGroup *>(QStringLiteral("addAndDelete"));
            qobject_cast<QAbstractButton *>(group->buttonById(11))->click();
        };
    }
};

TEST_F(LibraryMenus, TheThumbnailPagesMenusMatchTheTable)
{
    menugolden::NoRefusals noRefusals;
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), false);
    ZMediaItemBase *video = addClip(media, QStringLiteral("v.mp4"), QStringLiteral("video"));
    ZMediaItemBase *picture = addClip(media, QStringLiteral("p.png"), QStringLiteral("picture"), 4);
    ZMediaItemBase *sound = addClip(media, QStringLiteral("a.mp3"), QStringLiteral("audio"), 2);
    ZMediaPlayContainer *page = show(media);
    ASSERT_TRUE(page);
    record(QStringLiteral("media group, a video"), onTile(page, video));
    record(QStringLiteral("media group, a picture"), onTile(page, picture));
    record(QStringLiteral("media group, a sound"), onTile(page, sound));
    page->selectMediaItems({video, picture});
    record(QStringLiteral("media group, a video and a picture chosen"), onTile(page, video));
    record(QStringLiteral("media group, empty space"), onBlank(page));
    record(QStringLiteral("media group, the add button"), addButton());
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), true);
    record(QStringLiteral("media group, groups shown, the add button"), addButton());
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), false);
    panel->setThumbViewSliderVisible(true);
    record(QStringLiteral("media group, the size bar shown, empty space"), onBlank(page));

    ZMediaGroup *playlists = manager->topGroup(2);
    ZMediaPlayContainer *lists = show(playlists);
    ASSERT_TRUE(lists);
    record(QStringLiteral("playlist group, empty space"), onBlank(lists));
    record(QStringLiteral("playlist group, the add button"), addButton());

    ZMediaGroup *tools = manager->topGroup(16);
    ZMediaItemBase *tool = addClip(tools, QStringLiteral("t.mp4"));
    ZMediaPlayContainer *toolPage = show(tools);
    ASSERT_TRUE(toolPage);
    record(QStringLiteral("tools group, a clip"), onTile(toolPage, tool));
    record(QStringLiteral("tools group, empty space"), onBlank(toolPage));

    ZMediaGroup *user = addGroup(manager->root(), QStringLiteral("标签1"), 32);
    ZMediaItemBase *tagged = addClip(user, QStringLiteral("u.mp4"));
    ZMediaPlayContainer *userPage = show(user);
    ASSERT_TRUE(userPage);
    record(QStringLiteral("user group, a clip"), onTile(userPage, tagged));
    record(QStringLiteral("user group, empty space"), onBlank(userPage));

    expectGolden(QStringLiteral("library-menus.txt"), lines);
}

TEST_F(LibraryMenus, EntriesChosenInTheOpenedMenusRunOnTheirItemAndSettings)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), false);
    ZMediaItemBase *video = addClip(media, QStringLiteral("v.mp4"));
    ZMediaPlayContainer *page = show(media);
    ASSERT_TRUE(page);
    // The item menu's own entry: the tile's source goes into the split group
    ASSERT_FALSE(ZSafeObjectRegistry::instance()->contains(SPLITMEDIA_GROUP_ID));
    ASSERT_TRUE(choose(onTile(page, video), {QStringLiteral("分割输入")}));
    settle();
    auto *split = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(SPLITMEDIA_GROUP_ID));
    ASSERT_TRUE(split) << "the split group";
    EXPECT_EQ(video->parentGroup(), split);

    // The panel's add button: the pre-plan group display is switched and announced
    mediatest::Recorder toggled({1712});
    ASSERT_TRUE(choose(addButton(), {QStringLiteral("预案组显示")}));
    settle();
    EXPECT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("PreplanGroupShow")));
    EXPECT_EQ(toggled.count(1712), 1);

    ZMediaPlayContainer *tools = show(manager->topGroup(16));
    ASSERT_TRUE(tools);
    EXPECT_EQ(described(onBlank(tools)), QStringList{QStringLiteral("  (nothing)")}) << "no menu in the tools group";
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), false);
}

// The item menu's entries the library runs: chosen on a tile, the tile hands the entry to the
// library that holds its page, which asks its chooser for the file and replaces the item; the tile
// stays held while its entry runs and is let go after.
TEST_F(LibraryMenus, ALibraryEntryChosenOnATileRunsInTheLibraryWithTheTileHeld)
{
    ZMediaItemBase *video = addClip(media, QStringLiteral("v.mp4"));
    const QString videoGuid = video->guid();
    const QString replacement = makeClip(QStringLiteral("new.mp4"), QStringLiteral("silent"));
    ZMediaPlayContainer *page = show(media);
    ASSERT_TRUE(page);
    QPointer<ZMediaPlayerWidget> tile = page->tileOf(video);
    ASSERT_TRUE(tile);
    int asked = 0;
    bool heldWhileAsked = false;
    ZMediaLibWidget::setFileChooser([&](QWidget *, const QString &, const QString &, const QString &, int) {
        ++asked;
        heldWhileAsked = tile && tile->isHeld();
        return QStringList{replacement};
    });
    const bool chosen = choose(onTile(page, video), {QStringLiteral("素材替换")});
    ZMediaLibWidget::setFileChooser({});
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(zvtest::runQueuedCommands());
    settle();
    EXPECT_EQ(asked, 1) << "the library's chooser, once";
    EXPECT_TRUE(heldWhileAsked) << "the tile keeps its item while the entry runs";
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->find(videoGuid)) << "replaced by the chosen file";
    EXPECT_TRUE(mediatest::childNames(media).contains(QStringLiteral("new.mp4")))
        << mediatest::childNames(media).join('|').toStdString();
    if (tile)
        EXPECT_FALSE(tile->isHeld()) << "let go once the entry ran";
}

// The list view of a media group: a right click on a row (the row's own menu), the list's own
// handler over a row (the menu with the rows' enabled rules), and the empty list.
class LibraryMenusList : public ListViewTest, protected menugolden::Table
{
protected:
    // A setting held for the test, put back at its end.
    struct ConfigFlag
    {
        ConfigFlag(const QString &key, bool value) : key(key), was(ZConfiger::instance()->getConfigBool(key))
        {
            ZConfiger::instance()->setConfigValue(key, value);
        }
        ~ConfigFlag() { ZConfiger::instance()->setConfigValue(key, was); }
        QString key;
        bool was;
    };
    std::function<void()> onRow(ZMediaListItemWidget *row)
    {
        return [this, row] {
            ZMediaTreeWidget *tree = view->getMediaTreeWidget();
            rightClick(view.get(), tree->viewport()->mapTo(view.get(), tree->visualItemRect(row).center()));
        };
    }
    std::function<void()> listOver(ZMediaListItemWidget *row)
    {
        return [this, row] {
            ZMediaTreeWidget *tree = view->getMediaTreeWidget();
            const QPoint at = tree->viewport()->mapTo(view.get(), tree->visualItemRect(row).center());
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
            QCoreApplication::sendEvent(view.get(), &event);
        };
    }
    std::function<void()> onBlank()
    {
        return [this] {
            ZMediaTreeWidget *tree = view->getMediaTreeWidget();
            rightClick(view.get(), tree->viewport()->mapTo(view.get(), QPoint(20, tree->viewport()->height() - 10)));
        };
    }
};

TEST_F(LibraryMenusList, TheListMenusMatchTheTable)
{
    menugolden::NoRefusals noRefusals;
    ZMediaItemBase *video = addClip(media, QStringLiteral("v.mp4"), QStringLiteral("video"));
    ZMediaItemBase *picture = addClip(media, QStringLiteral("p.png"), QStringLiteral("picture"), 4);
    ZOfficeMedia *pdf = addPdf(QStringLiteral("d"));
    // The ticks as the library's pages have them: the library panel's rule
    ZMediaLibWidget library;
    view->setMenuCheckedFunc([&library](int id) { return library.menuChecked(id); });
    view->show();
    ZMediaListItemWidget *videoRow = rowOf(video);
    record(QStringLiteral("list, a video row"), onRow(videoRow));
    record(QStringLiteral("list, the list's own menu over the video row"), listOver(videoRow));
    record(QStringLiteral("list, a picture row"), onRow(rowOf(picture)));
    ZMediaListItemWidget *pdfRow = rowOf(pdf);
    record(QStringLiteral("list, a document row"), onRow(pdfRow));
    record(QStringLiteral("list, the list's own menu over the document row"), listOver(pdfRow));
    ZMediaListItemWidget *row = rowOf(video);
    static_cast<QTreeWidgetItem *>(view->rowOf(picture))->setSelected(true);
    record(QStringLiteral("list, a video and a picture chosen, over the video"), listOver(row));
    record(QStringLiteral("list, media group, empty space"), onBlank());

    view->setGroup(manager->topGroup(ZMediaManager::PlaylistGroupType), {});
    record(QStringLiteral("list, playlist group, empty space"), onBlank());
    ZMediaGroup *plans = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), QStringLiteral("plans"), 8);
    ZPrePlanMediaItem *plan = addPrePlan(plans, QStringLiteral("plan"));
    manager->setCurrentGroup(plans);
    ConfigFlag shown(QStringLiteral("PreplanGroupShow"), false);
    record(QStringLiteral("list, pre-plan group, a pre-plan row"), onRow(rowOf(plan)));
    record(QStringLiteral("list, pre-plan group, the list's own menu over the pre-plan"), listOver(rowOf(plan)));
    plan->setUsed(true);
    record(QStringLiteral("list, pre-plan group, a used pre-plan row"), onRow(rowOf(plan)));
    view->setGroup(plans, {});
    record(QStringLiteral("list, pre-plan group, empty space"), onBlank());
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), true);
    record(QStringLiteral("list, pre-plan group, groups shown, empty space"), onBlank());
    ZConfiger::instance()->setConfigValue(QStringLiteral("PreplanGroupShow"), false);

    ZMediaGroup *kv = manager->createGroup(KV_GROUP_ID, QStringLiteral("主KV"), 8,
                                           manager->topGroup(ZMediaManager::PrePlanGroupType), 0, false, true);
    ASSERT_TRUE(kv && kv->isKVGroup());
    ZPrePlanMediaItem *kvPlan = addPrePlan(kv, QStringLiteral("kv"));
    manager->setCurrentGroup(kv);
    record(QStringLiteral("list, main-KV group current, its pre-plan row"), onRow(rowOf(kvPlan)));
    view->setGroup(kv, {});
    record(QStringLiteral("list, main-KV group current, empty space"), onBlank());
    record(QStringLiteral("list, main-KV group current, a video row of the media group"), onRow(rowOf(video)));
    manager->setCurrentGroup(media);
    view->setGroup(manager->topGroup(ZMediaManager::ToolsGroupType), {});
    record(QStringLiteral("list, tools group, empty space"), onBlank());

    expectGolden(QStringLiteral("library-list-menus.txt"), lines);
}

// A folder's row alone and chosen with a clip (golden/library-folder-menus.txt).
TEST_F(LibraryMenusList, TheFolderRowsMenusMatchTheTable)
{
    menugolden::NoRefusals noRefusals;
    ZMediaGroup *folder = addGroup(media, QStringLiteral("folder"), media->groupType());
    ZMediaItemBase *video = addClip(media, QStringLiteral("v.mp4"), QStringLiteral("video"));
    view->show();
    rowOf(video);
    // The folder's row as the tab container makes it from the model's message
    view->addGroupNode(folder, false);
    ZMediaListItemWidget *folderRow = view->rowOf(folder);
    ASSERT_TRUE(folderRow);
    view->getMediaTreeWidget()->clearSelection();
    static_cast<QTreeWidgetItem *>(folderRow)->setSelected(true);
    ASSERT_EQ(view->selectedNodes(), QList<ZMediaNode *>{folder});
    record(QStringLiteral("list, a folder row"), onRow(folderRow));
    static_cast<QTreeWidgetItem *>(view->rowOf(video))->setSelected(true);
    ASSERT_EQ(view->selectedNodes().size(), 2);
    record(QStringLiteral("list, a folder and a video chosen, over the folder"), listOver(folderRow));
    expectGolden(QStringLiteral("library-folder-menus.txt"), lines);
}

TEST_F(LibraryMenusList, TheUsedMarkChosenOnAPreplanRowMarksIt)
{
    ZMediaGroup *plans = addGroup(manager->topGroup(ZMediaManager::PrePlanGroupType), QStringLiteral("plans"), 8);
    ZPrePlanMediaItem *plan = addPrePlan(plans, QStringLiteral("plan"));
    view->show();
    ZMediaListItemWidget *row = rowOf(plan);
    ASSERT_FALSE(plan->used());
    ASSERT_TRUE(choose(onRow(row), {QStringLiteral("已使用过")}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(plan->used());
    ASSERT_TRUE(choose(onRow(rowOf(plan)), {QStringLiteral("已使用过")}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(plan->used());
}

} // namespace
