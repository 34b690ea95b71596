// The file entries of the pre-plan information page on real pre-plans: what an entry shows,
// the end-mode menu it answers through the page and the continue toggle over clones.

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "preplanpagetest.h"
#include "model/show/st_programfileinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/dialogs/panels/zmediainfoitem.h"
#include "surfaces/dialogs/panels/zmediainfowidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zpreplaninfopage.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvscriptedclient.h"
#include "base/core/zmessages.h"
#include "zvmenuchoice.h"
#include "zvmenudump.h"

using namespace preplantest;

namespace {

class PrePlanEntries : public dialogpanelstest::PrePlanPageTest
{
protected:
    void SetUp() override
    {
        PrePlanPageTest::SetUp();
        page = std::make_unique<ZPrePlanInfoPage>();
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        PrePlanPageTest::TearDown();
    }
    // A shown pre-plan with one file per map (media type "type", name "media", 120 s long).
    ZPrePlanMediaItem *show(const QList<QVariantMap> &files, QStringList *guids = nullptr)
    {
        QList<ZMediaItemBase *> items;
        for (const QVariantMap &file : files)
            items.append(makeMedia(file.value("type", 1).toInt(), file.value("media", "片段").toString(), 120000));
        ZPrePlanMediaItem *preplan = addPreplan("开场", {programWith(items, files, guids)});
        zmsg::post<ZMsg::CurrentItem>(nullptr, static_cast<ZMediaItemBase *>(preplan), false);
        settle();
        return preplan;
    }
    ZMediaInfoWidget *widgetAt(int row) const
    {
        return row < page->fileRows().size() ? page->fileRows().at(row)->infoWidget() : nullptr;
    }
    // Opens the end-mode menu through the row's own button and runs act in it; false when no menu opened.
    bool withEndModeMenu(int row, const std::function<void(QMenu *)> &act)
    {
        return zvtest::withPopupMenu(
            [&] {
                widgetAt(row)->endModeButton()->click();
                settle();
            },
            act);
    }
    // The end-mode menu of the row as the operator sees it.
    QStringList endModeMenuOf(int row)
    {
        QStringList lines;
        if (!withEndModeMenu(row, [&](QMenu *menu) { zvtest::describeMenu(menu, 0, &lines); }))
            lines << QStringLiteral("(no menu)");
        return lines;
    }
    // Chooses the entry of the path in the row's end-mode menu.
    bool chooseEndMode(int row, const QStringList &path)
    {
        bool chosen = false;
        withEndModeMenu(row, [&](QMenu *menu) { chosen = zvtest::chooseMenuEntry(menu, path); });
        settle();
        return chosen;
    }

    std::unique_ptr<ZPrePlanInfoPage> page;
};

} // namespace

TEST_F(PrePlanEntries, ThePlayTimeIsTheCutThePlayTimeOrTheMediaLength)
{
    show({{{"enableTimeCut", true}, {"starttime", 10000}, {"endtime", 100000}, {"playMode", 0}},
          {{"enableTimeCut", true}, {"starttime", 10000}, {"endtime", 100000}, {"playMode", 1}, {"playtime", 5000}},
          {{"playMode", 2}, {"playtime", 3723000}},
          {{"playMode", 0}, {"playtime", 5000}},
          {{"playMode", 2}, {"playtime", 100 * 3600000LL}}});
    const QStringList expected = {"00:01:30", "00:00:05", "01:02:03", "00:02:00", "100:00:00"};
    ASSERT_EQ(page->fileRows().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(widgetAt(i)->playTimeLabel()->toolTip(), expected.at(i)) << i;
        EXPECT_EQ(widgetAt(i)->playTimeLabel()->styleSheet(), QStringLiteral("color:white;"));
    }
}

TEST_F(PrePlanEntries, NamesAreCutAtFifteenGb18030BytesOnACharacterBoundary)
{
    const QList<QPair<QString, QString>> cases = {
        {"abcdefghijklmno", "abcdefghijklmno"},          // 15 bytes: unchanged
        {"abcdefghijklmnop", "abcdefghijklmno..."},      // 16 bytes
        {"一二三四五六七八", "一二三四五六七..."},       // 16 bytes, two each: 14 kept
        {"a一二三四五六七八", "a一二三四五六七..."},     // 1 + 14 = 15 bytes kept
        {"一二三四五六七", "一二三四五六七"},             // 14 bytes: unchanged
    };
    QList<QVariantMap> files;
    for (const auto &c : cases)
        files.append({{"media", c.first}});
    show(files);
    ASSERT_EQ(page->fileRows().size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(widgetAt(i)->nameLabel()->text(), cases.at(i).second) << i;
        EXPECT_EQ(widgetAt(i)->nameLabel()->toolTip(), cases.at(i).first);
    }
    // A failed media shows in red; its new name comes in white
    ZMediaItemBase *media = page->fileRows().at(0)->mediaItem();
    media->setSourceState(6);
    zmsg::post<ZMsg::LibraryChanged>(nullptr, page->prePlan(), false);
    settle();
    EXPECT_EQ(widgetAt(0)->nameLabel()->styleSheet(), QStringLiteral("color:red;"));
    media->rename(QStringLiteral("新名字"), true);
    settle();
    EXPECT_EQ(widgetAt(0)->nameLabel()->text(), QStringLiteral("新名字"));
    EXPECT_EQ(widgetAt(0)->nameLabel()->styleSheet(), QStringLiteral("color:#FFFFFF;"));
}

TEST_F(PrePlanEntries, TheEndModeButtonNamesTheTargetOrNone)
{
    ZPrePlanMediaItem *target = addPreplan(QStringLiteral("很长的目标预案"), {programWith({makeMedia(1, "v")})});
    show({{{"endMode", 3}, {"playMode", 2}, {"nextPlayResourceId", ZSafeObjectRegistry::createGuid()}},
          {{"endMode", 3}, {"playMode", 2}, {"nextPlayResourceId", target->guid()}},
          {{"endMode", 1}, {"playMode", 2}},
          {{"endMode", 1}, {"playMode", 0}}});
    ASSERT_EQ(page->fileRows().size(), 4);
    EXPECT_EQ(widgetAt(0)->endModeButton()->toolTip(), QStringLiteral("切换到:无"));
    EXPECT_EQ(widgetAt(0)->endModeButton()->text(), QStringLiteral("无"));
    EXPECT_EQ(widgetAt(1)->endModeButton()->toolTip(), QStringLiteral("切换到:很长的目标预案"));
    EXPECT_EQ(widgetAt(1)->endModeButton()->text(), QStringLiteral("很长的")) << "six bytes";
    EXPECT_EQ(widgetAt(2)->endModeButton()->toolTip(), QStringLiteral(" 定格在最后一帧"));
    EXPECT_TRUE(widgetAt(2)->endModeButton()->text().isEmpty());
    EXPECT_EQ(widgetAt(3)->endModeButton()->toolTip(), QStringLiteral("循环播放"));
}

TEST_F(PrePlanEntries, TheEndModeMenuOpensForTheRowAndAPrePlanChoiceStoresItWithOneCommand)
{
    // Pictures have no last frame to hold
    ZPrePlanMediaItem *next = addPreplan(QStringLiteral("下一个"), {programWith({makeMedia(1, "v")})});
    QStringList guids;
    ZPrePlanMediaItem *preplan = show({{{"type", 4}, {"playMode", 1}}, {{"type", 1}, {"playMode", 1}}}, &guids);
    ASSERT_EQ(page->fileRows().size(), 2);
    EXPECT_FALSE(page->fileRows().at(0)->isMenuEntryVisible(1551));
    EXPECT_TRUE(page->fileRows().at(1)->isMenuEntryVisible(1551));
    EXPECT_FALSE(page->menuRowEnabled(1550)) << "no row asked yet";
    EXPECT_FALSE(page->menuRowTriggered(1550));

    // The row's button asks; the page opens the menu at the cursor with the row's answers
    const auto entries = ZMediaManager::instance()->prePlanGroups();
    int nextIndex = -1;
    for (int i = 0; i < entries.size(); ++i)
        nextIndex = entries.at(i).second == next ? i : nextIndex;
    ASSERT_GE(nextIndex, 0);
    QStringList shown;
    bool opened = false;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        for (QAction *action : menu->actions()) {
            if (action->isVisible())
                shown << action->text();
        }
        menu->close();
    });
    closer.start();
    page->fileRows().at(0)->infoWidget()->endModeButton()->click();
    ASSERT_TRUE(preplantest::PreplanTest::waitFor([&] { return opened; }));
    closer.stop();
    settle();
    EXPECT_FALSE(shown.contains(QStringLiteral("定格在最后一帧"))) << shown.join(',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("停止播放")));
    // A media item's creator reports while the menu is up, as one may on a busy machine: the rows
    // are made again, and the menu's choice still goes to the row of the same file
    ZMediaInfoItem *before = page->fileRows().at(0);
    QPointer<ZMediaInfoItem> old(before);
    zmsg::post<ZMsg::CreatorState>(preplan, preplan, false);
    settle();
    ASSERT_EQ(page->fileRows().size(), 2);
    EXPECT_TRUE(old.isNull()) << "the report makes the rows again";
    ZMediaInfoItem *row = page->fileRows().at(0);
    ASSERT_EQ(page->menuTargetRow(), row);
    EXPECT_TRUE(page->menuRowEnabled(1550));
    EXPECT_TRUE(page->menuRowChecked(1553) == (row->record().endMode == 2));

    EXPECT_TRUE(page->menuRowTriggered(20480 + nextIndex));
    EXPECT_EQ(ran(308), 1);
    const QList<QSharedPointer<st_ProgramFileInfoStru>> stored = preplan->fileInfos();
    EXPECT_EQ(stored.at(0)->endMode, 3);
    EXPECT_EQ(stored.at(0)->nextPlayResourceId, next->guid());
    // The page rebuilt its rows: the menu's answers of the gone row are all false
    EXPECT_EQ(page->menuTargetRow(), nullptr);
    EXPECT_FALSE(page->menuRowEnabled(1550));
    EXPECT_FALSE(page->menuRowTriggered(1552));
    EXPECT_EQ(ran(308), 1);
    ASSERT_EQ(page->fileRows().size(), 2);
    EXPECT_TRUE(page->fileRows().at(0)->isMenuEntryChecked(20480 + nextIndex));
    EXPECT_EQ(page->fileRows().at(0)->infoWidget()->endModeButton()->toolTip(), QStringLiteral("切换到:下一个"));
}

TEST_F(PrePlanEntries, TheContinueToggleSetsEveryCloneAndStoresTheListOnce)
{
    const QString clone = ZSafeObjectRegistry::createGuid();
    ZPrePlanMediaItem *preplan =
        show({{{"cloneID", clone}}, {{"media", "独立"}}, {{"cloneID", clone}}});
    ASSERT_EQ(page->fileRows().size(), 3);
    ZUILIB::ZToolButton *toggle = page->fileRows().at(0)->infoWidget()->continueButton();
    EXPECT_FALSE(toggle->isChecked());
    toggle->click();
    EXPECT_EQ(ran(308), 1);
    QList<bool> flags;
    for (const auto &record : preplan->fileInfos())
        flags << record->continueProgress;
    EXPECT_EQ(flags, (QList<bool>{true, false, true}));
    ASSERT_EQ(page->fileRows().size(), 3);
    EXPECT_TRUE(page->fileRows().at(2)->infoWidget()->continueButton()->isChecked());
    EXPECT_EQ(page->fileRows().at(2)->infoWidget()->continueButton()->toolTip(), QStringLiteral("延续上一次的播放进度"));

    // A file that is no clone changes alone
    page->fileRows().at(1)->infoWidget()->continueButton()->click();
    EXPECT_EQ(ran(308), 2);
    flags.clear();
    for (const auto &record : preplan->fileInfos())
        flags << record->continueProgress;
    EXPECT_EQ(flags, (QList<bool>{true, true, true}));
}

// The end-mode menu of each file row, opened through the row's own button, in the states that change
// it: a picture (no last frame to hold), a video stopping at its end, a video switching to a chosen
// pre-plan (that pre-plan ticked), pre-plans in two groups, and once more after a pre-plan is added.
// Against golden/preplan-mode-menu.txt; re-recording: ZV_WRITE_GOLDEN=<this tree>/tests/surfaces/dialogs/golden
// build-asan/bin/test_dialogpanels --gtest_filter='PrePlanEntries.TheEndModeMenu*Golden*'
TEST_F(PrePlanEntries, TheEndModeMenuOfEachKindOfRowMatchesTheGoldenTable)
{
    ZPrePlanMediaItem *target = addPreplan(QStringLiteral("目标"), {programWith({makeMedia(1, "v")})});
    ZMediaGroup *second = ZMediaManager::instance()->createGroup(
        ZSafeObjectRegistry::createGuid(), QStringLiteral("第二组"), 8,
        ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType), -1, false, true);
    ASSERT_NE(second, nullptr);
    addPreplan(QStringLiteral("谢幕"), {programWith({makeMedia(1, "w")})}, second);
    ZPrePlanMediaItem *preplan =
        show({{{"type", 4}, {"playMode", 1}, {"media", "图片"}},
              {{"type", 1}, {"playMode", 2}, {"endMode", 0}, {"media", "视频"}},
              {{"type", 1}, {"playMode", 2}, {"endMode", 3}, {"nextPlayResourceId", target->guid()}, {"media", "跳转"}},
              {{"type", 1}, {"playMode", 0}, {"endMode", 2}, {"media", "下一个"}}});
    ASSERT_EQ(page->fileRows().size(), 4);
    QStringList lines;
    const char *const states[] = {"a picture in loop mode", "a video stopping at its end",
                                  "a video switching to the pre-plan 目标", "a video switching to the next pre-plan"};
    for (int row = 0; row < 4; ++row) {
        lines << QStringLiteral("## %1").arg(QString::fromUtf8(states[row]));
        lines << endModeMenuOf(row);
    }
    addPreplan(QStringLiteral("新增"), {programWith({makeMedia(1, "n")})}, second);
    zmsg::post<ZMsg::LibraryChanged>(nullptr, preplan, false);
    settle();
    ASSERT_EQ(page->fileRows().size(), 4);
    lines << QStringLiteral("## the picture again, after a pre-plan was added");
    lines << endModeMenuOf(0);
    // Opening runs no command
    EXPECT_EQ(ran(308), 0);
    zvtest::expectGoldenLines(QStringLiteral(ZV_SOURCE_ROOT "/tests/surfaces/dialogs/golden/preplan-mode-menu.txt"),
                              lines);
}

// Entries chosen in the opened menu with the keyboard: each stores the row's record (its clones
// too) with one command, and the choice goes to the row of its file when the rows are made again
// while the menu is up.
TEST_F(PrePlanEntries, EntriesChosenInTheEndModeMenuStoreTheRowsRecord)
{
    ZPrePlanMediaItem *target = addPreplan(QStringLiteral("目标"), {programWith({makeMedia(1, "v")})});
    const auto preplanEntry = [](ZPrePlanMediaItem *item) {
        for (const auto &entry : ZMediaManager::instance()->prePlanGroups()) {
            if (entry.second == item)
                return entry.first;
        }
        return QString();
    };
    ZPrePlanMediaItem *preplan = show({{{"type", 1}, {"playMode", 0}}, {{"type", 1}, {"playMode", 0}}});
    ASSERT_EQ(page->fileRows().size(), 2);
    ASSERT_FALSE(preplanEntry(target).isEmpty());

    struct Case
    {
        int row;
        QStringList path;
        int endMode;
        bool toTarget;
    };
    const Case cases[] = {
        {1, {QStringLiteral("定格在最后一帧")}, 1, false},
        {1, {QStringLiteral("停止播放")}, 0, false},
        {0, {QStringLiteral("切换到下一个预案")}, 2, false},
        {0, {QStringLiteral("切换到指定预案"), preplanEntry(target)}, 3, true},
    };
    int commands = 0;
    for (const Case &c : cases) {
        ASSERT_TRUE(chooseEndMode(c.row, c.path)) << c.path.join('/').toStdString();
        EXPECT_EQ(ran(308), ++commands) << c.path.join('/').toStdString();
        const auto stored = preplan->fileInfos();
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(stored.at(c.row)->endMode, c.endMode) << c.path.join('/').toStdString();
        EXPECT_EQ(stored.at(c.row)->nextPlayResourceId, c.toTarget ? target->guid() : QString());
    }
    // The loop entry puts the chosen file back to looping
    ASSERT_TRUE(chooseEndMode(0, {QStringLiteral("循环播放")}));
    EXPECT_EQ(ran(308), ++commands);
    EXPECT_EQ(preplan->fileInfos().at(0)->playMode, 0);
    EXPECT_EQ(page->fileRows().at(0)->infoWidget()->endModeButton()->toolTip(), QStringLiteral("循环播放"));

    // A media item's creator reports while the menu is up: the rows are made again, and the entry
    // chosen then still goes to the row of the same file
    bool chosen = false;
    ASSERT_TRUE(withEndModeMenu(1, [&](QMenu *menu) {
        QPointer<ZMediaInfoItem> old(page->fileRows().at(1));
        zmsg::post<ZMsg::CreatorState>(preplan, preplan, false);
        settle();
        EXPECT_TRUE(old.isNull()) << "the report makes the rows again";
        chosen = zvtest::chooseMenuEntry(menu, {QStringLiteral("切换到指定预案"), preplanEntry(target)});
    }));
    settle();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(ran(308), ++commands);
    EXPECT_EQ(preplan->fileInfos().at(1)->endMode, 3);
    EXPECT_EQ(preplan->fileInfos().at(1)->nextPlayResourceId, target->guid());
    EXPECT_EQ(preplan->fileInfos().at(0)->playMode, 0) << "the other row is left alone";
    ASSERT_EQ(page->fileRows().size(), 2);
    EXPECT_EQ(page->fileRows().at(1)->infoWidget()->endModeButton()->toolTip(), QStringLiteral("切换到:目标"));
}

// The chosen pre-plan entries name each pre-plan of every group, "group-pre-plan", from id 20480
// in the order the end mode reads them; an empty group adds none.
TEST_F(PrePlanEntries, TheEndModeMenuNamesEachPrePlanOfEveryGroupFrom20480)
{
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *library = media->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(library, nullptr);
    const QList<QPair<QString, QStringList>> groups = {
        {QStringLiteral("预案组1"), {QStringLiteral("开场"), QStringLiteral("主持")}},
        {QStringLiteral("空组"), {}},
        {QStringLiteral("演出"), {QStringLiteral("谢幕")}}};
    for (const auto &entry : groups) {
        ZMediaGroup *made = media->createGroup(ZSafeObjectRegistry::createGuid(), entry.first,
                                               ZMediaManager::PrePlanGroupType, library, -1, false, true);
        ASSERT_NE(made, nullptr);
        for (const QString &name : entry.second)
            ASSERT_NE(addPreplan(name, {programWith({makeMedia(1, "v")})}, made), nullptr);
    }
    // The shown pre-plan is one of the fixture's group "组"
    show({{{"type", 1}, {"playMode", 2}}});
    const QStringList expected = {QStringLiteral("组-开场"), QStringLiteral("预案组1-开场"),
                                  QStringLiteral("预案组1-主持"), QStringLiteral("演出-谢幕")};
    ASSERT_EQ(media->prePlanGroups().size(), expected.size());
    // Ids of the shown actions of a menu of the opened one, in display order
    const auto shownIds = [](QMenu *menu, ZDynamicMenu *owner) {
        QList<int> ids;
        for (QAction *action : menu->actions()) {
            for (int id : owner->ids()) {
                if (action->isVisible() && owner->item(id)->action == action)
                    ids << id;
            }
        }
        return ids;
    };
    bool checked = false;
    ASSERT_TRUE(withEndModeMenu(0, [&](QMenu *menu) {
        auto *dynamic = qobject_cast<ZDynamicMenu *>(menu);
        ASSERT_TRUE(dynamic);
        EXPECT_EQ(dynamic->menuId(), 4099);
        EXPECT_EQ(shownIds(dynamic, dynamic), (QList<int>{1550, 1551, 1552, 1553, 1554}));
        EXPECT_EQ(shownIds(dynamic->item(1554)->action->menu(), dynamic), (QList<int>{20480, 20481, 20482, 20483}));
        for (int i = 0; i < expected.size(); ++i) {
            const std::shared_ptr<st_ZDynamicMenuItem> entry = dynamic->item(20480 + i);
            ASSERT_NE(entry, nullptr) << i;
            EXPECT_EQ(entry->text, expected.at(i));
            EXPECT_TRUE(entry->checkable) << i;
        }
        EXPECT_EQ(dynamic->item(20480 + expected.size()), nullptr);
        checked = true;
    }));
    EXPECT_TRUE(checked);
}
