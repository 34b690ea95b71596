#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "zvmessagelog.h"
#include "model/project/document/st_recentprojectstru.h"
#include "base/core/zmenucommands.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/mediapanels/zmediamenurows.h"
#include "base/core/zmessageids.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/document/zprojectrecorder.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/timeline/widgets/ztimepointer.h"
#include "platform/zconfig/zconfiger.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"
#include "zvmenudump.h"

namespace mainwindowtest {

// Closes the popup that a modal menu opens, from the event loop it runs.
void closePopupSoon(bool *opened)
{
    QTimer::singleShot(0, [opened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            *opened = true;
            popup->close();
        }
    });
}

ZDynamicMenu *plainMenu(const ZMenuRule &checked = {}, const ZMenuTrigger &trigger = {})
{
    return new ZDynamicMenu(QStringLiteral("AppMenu"), 1360, {}, {}, checked, trigger);
}

TEST(DynamicMenu, DuplicateIdsParentsAndSubmenusFollowTheEntryRules)
{
    std::unique_ptr<ZDynamicMenu> menu(plainMenu());
    EXPECT_TRUE(menu->addItem(1360, 1362, 1, QStringLiteral("first")));
    EXPECT_FALSE(menu->addItem(1360, 1362, 1, QStringLiteral("second")));
    EXPECT_EQ(menu->item(1362)->text, "first");
    EXPECT_EQ(menu->actions().size(), 1);

    // An action under an action is left out; with the root as parent it is at the top level
    EXPECT_TRUE(menu->addItem(1362, 1363, 1, QStringLiteral("under an action")));
    EXPECT_EQ(menu->item(1363), nullptr);
    EXPECT_TRUE(menu->addItem(1360, 1363, 1, QStringLiteral("top")));
    ASSERT_NE(menu->item(1363), nullptr);
    EXPECT_TRUE(menu->actions().contains(menu->item(1363)->action.data()));

    // A submenu always goes to the top level, whatever its parent says
    EXPECT_TRUE(menu->addItem(1360, 1361, 0, QStringLiteral("sub")));
    EXPECT_TRUE(menu->addItem(1361, 1408, 0, QStringLiteral("sub of sub")));
    EXPECT_TRUE(menu->actions().contains(menu->item(1408)->action.data()));
    EXPECT_TRUE(menu->addItem(1361, 1409, 1, QStringLiteral("in sub"), QStringLiteral("Ctrl+I")));
    QMenu *sub = menu->item(1361)->action->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->actions().contains(menu->item(1409)->action.data()));
    EXPECT_EQ(menu->item(1409)->action->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    EXPECT_EQ(menu->item(1409)->action->data().toInt(), 1409);
    EXPECT_EQ(menu->ids(), (QList<int>{1360, 1361, 1362, 1363, 1408, 1409}));
}

TEST(DynamicMenu, EntriesHiddenAtBuildTimeNeverExist)
{
    std::unique_ptr<ZDynamicMenu> menu(
        new ZDynamicMenu(QStringLiteral("AppMenu"), 256, {}, [](int id) { return id != 262; }, {}, {}));
    EXPECT_TRUE(menu->addItem(256, 261, 1, QStringLiteral("save")));
    EXPECT_TRUE(menu->addItem(256, 262, 1, QStringLiteral("save as")));
    EXPECT_EQ(menu->ids(), (QList<int>{256, 261}));
}

TEST(DynamicMenu, ShowRefreshesEnabledVisibleAndCheckedPictures)
{
    bool checked = true;
    QSet<int> disabled{1415};
    QSet<int> hidden;
    std::unique_ptr<ZDynamicMenu> menu(new ZDynamicMenu(
        QStringLiteral("MediaItem"), 4097, [&](int id) { return !disabled.contains(id); },
        [&](int id) { return !hidden.contains(id); }, [&](int) { return checked; }, {}));
    menu->addItem(4097, 1414, 1, QStringLiteral("red"), QString(), QString(), true);
    menu->addItem(4097, 1415, 1, QStringLiteral("green"));
    const qint64 tick = menu->item(1414)->icon.cacheKey();
    EXPECT_EQ(menu->item(1414)->action->icon().cacheKey(), tick);

    bool opened = false;
    closePopupSoon(&opened);
    menu->showAt(QPoint(10, 10));
    EXPECT_TRUE(opened);
    EXPECT_EQ(menu->item(1414)->action->icon().cacheKey(), tick);
    EXPECT_FALSE(menu->item(1415)->action->isEnabled());

    checked = false;
    disabled.clear();
    hidden.insert(1414);
    opened = false;
    closePopupSoon(&opened);
    menu->showAt(QPoint(10, 10));
    EXPECT_FALSE(menu->item(1414)->action->isVisible());
    EXPECT_TRUE(menu->item(1415)->action->isEnabled());
    hidden.clear();
    closePopupSoon(&opened);
    menu->showAt(QPoint(10, 10));
    EXPECT_NE(menu->item(1414)->action->icon().cacheKey(), tick);
}

TEST(DynamicMenu, MenuWithOnlyItsRootDoesNotOpen)
{
    std::unique_ptr<ZDynamicMenu> menu(plainMenu());
    bool opened = false;
    closePopupSoon(&opened);
    menu->showAt(QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST(DynamicMenu, ClickRunsHandlerElseTriggerElseOneSynchronousMessage)
{
    int handled = 0;
    QObject owner;
    ASSERT_TRUE(ZMenuCommands::declare(&owner, {ZMenuEntry::action(0, 31001, "registered", [&handled] { ++handled; })}));
    EXPECT_FALSE(ZMenuCommands::declare(&owner, {ZMenuEntry::action(0, 31001, "again", [] {})}));
    QList<int> triggered;
    std::unique_ptr<ZDynamicMenu> withTrigger(plainMenu({}, [&triggered](int id) { triggered << id; }));
    withTrigger->addItem(1360, 31001, 1, QStringLiteral("registered"));
    withTrigger->addItem(1360, 31002, 1, QStringLiteral("not registered"));
    withTrigger->item(31001)->action->trigger();
    withTrigger->item(31002)->action->trigger();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(triggered, QList<int>{31002});

    zvtest::MessageLog<ZMsg::MenuCommand> probe;
    std::unique_ptr<ZDynamicMenu> bare(plainMenu());
    bare->addItem(1360, 1361, 0, QStringLiteral("sub"));
    bare->addItem(1361, 31003, 1, QStringLiteral("in sub"));
    bare->item(31003)->action->trigger();
    // Sent at once: no event loop ran
    ASSERT_EQ(probe.count<ZMsg::MenuCommand>(), 1);
    EXPECT_EQ(probe.of<ZMsg::MenuCommand>().first(), 31003);
    ZDynamicMenu::execCommand(31001);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(probe.count<ZMsg::MenuCommand>(), 1);
}

TEST(DynamicMenu, TheEntryOfAGoneOwnerIsGoneAndItsIdFreeAgain)
{
    int handled = 0;
    auto *owner = new QObject;
    ASSERT_TRUE(ZMenuCommands::declare(owner, {ZMenuEntry::action(0, 31010, "owned", [&handled] { ++handled; })}));
    zvtest::MessageLog<ZMsg::MenuCommand> probe;
    ZDynamicMenu::execCommand(31010);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(probe.order().isEmpty());
    delete owner;
    // Nobody runs it now: it goes out as the message, and the next owner may declare it
    ZDynamicMenu::execCommand(31010);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(probe.count<ZMsg::MenuCommand>(), 1);
    QObject next;
    EXPECT_TRUE(ZMenuCommands::declare(&next, {ZMenuEntry::action(0, 31010, "owned again", [&handled] { handled += 10; })}));
    ZDynamicMenu::execCommand(31010);
    EXPECT_EQ(handled, 11);
}

TEST(MenuManager, KindsGiveTheirMenusOrNull)
{
    ZMenuManager *manager = ZMenuManager::instance();
    EXPECT_EQ(manager->createMenu(1), nullptr);
    EXPECT_EQ(manager->createMenu(10), nullptr);
    EXPECT_EQ(manager->createMenu(-1), nullptr);
    const std::pair<int, int> kinds[] = {{0, 256}, {2, 1104}, {3, 2304}, {4, 1360}, {5, 512},
                                         {6, 1536}, {7, 848}, {8, 2080}, {9, 2048}};
    for (const auto &kind : kinds) {
        std::unique_ptr<ZDynamicMenu> menu(manager->createMenu(kind.first));
        ASSERT_NE(menu, nullptr) << kind.first;
        EXPECT_EQ(menu->menuId(), kind.second);
        EXPECT_EQ(menu->title(), "AppMenu");
    }
    std::unique_ptr<ZDynamicMenu> program(manager->createMenu(7));
    bool opened = false;
    closePopupSoon(&opened);
    program->showAt(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

// The time line's part of its title-bar menu: the time effects (seven lettered kinds, the others
// under "更多", the fade) and the follow switch, which reaches the pointers of the active window.
TEST(MenuManager, TheTimeLineMenuListsTheTimeEffectsAndSwitchesThePointersFollow)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("TimeLineFollow"), false);
    QWidget window;
    auto *pointer = new ZTimePointer(nullptr, QMargins(), &window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    const QColor off(58, 253, 209), on(255, 212, 60);
    ASSERT_EQ(pointer->colour(), off);

    std::unique_ptr<ZDynamicMenu> menu(ZMenuManager::instance()->createMenu(6));
    ASSERT_NE(menu, nullptr);
    QStringList keys;
    QAction *follow = nullptr;
    QMenu *more = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("游标跟随"))
            follow = action;
        else if (action->text() == QStringLiteral("更多"))
            more = action->menu();
        else if (action->shortcut().toString().startsWith(QStringLiteral("Alt+")))
            keys << action->shortcut().toString();
    }
    EXPECT_EQ(keys, (QStringList{"Alt+P", "Alt+S", "Alt+R", "Alt+N", "Alt+C", "Alt+H", "Alt+O", "Alt+Z"}));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->actions().size(), 17);

    ASSERT_NE(follow, nullptr);
    follow->trigger();
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("TimeLineFollow")));
    EXPECT_EQ(pointer->colour(), on);
    config->setConfigValue(QStringLiteral("TimeLineFollow"), false);
}

// A menu of rows from three owners: one in declaration order, one after an entry of the first, and
// one after an entry of the second declared before the second came.
TEST(MenuEntries, RowsFollowTheirAnchorsWhateverOrderTheOwnersCameIn)
{
    const int menu = 31100;
    const auto row = [menu](int id) { return ZMenuEntry::action(menu, id, "row", [] {}); };
    QObject first, second;
    auto *third = new QObject;
    ASSERT_TRUE(ZMenuCommands::declare(third, {row(31131)}, 31121));
    ASSERT_TRUE(ZMenuCommands::declare(&first, {row(31111), row(31112), ZMenuEntry::separator(menu), row(31113)}));
    ASSERT_TRUE(ZMenuCommands::declare(&second, {row(31121), row(31122)}, 31112));
    QList<int> ids;
    for (const ZMenuEntry &entry : ZMenuCommands::rowsOf(menu))
        ids << entry.id;
    EXPECT_EQ(ids, (QList<int>{31111, 31112, 31121, 31131, 31122, 0, 31113}));
    delete third;
    ids.clear();
    for (const ZMenuEntry &entry : ZMenuCommands::rowsOf(menu))
        ids << entry.id;
    EXPECT_EQ(ids, (QList<int>{31111, 31112, 31121, 31122, 0, 31113}));
    // An anchor that never comes: at the end
    QObject late;
    ASSERT_TRUE(ZMenuCommands::declare(&late, {row(31141)}, 31999));
    EXPECT_EQ(ZMenuCommands::rowsOf(menu).back().id, 31141);
}

// The planted faults: an id declared twice, a key bound twice, a row that runs nothing. Each is
// refused and left out; the rest of its call is declared.
TEST(MenuEntries, AnIdTwiceAKeyTwiceAndARowWithoutTriggerAreRefused)
{
    const int menu = 31200;
    QObject owner, other;
    int ran = 0;
    const auto run = [&ran] { ++ran; };
    ASSERT_TRUE(ZMenuCommands::declare(&owner, {ZMenuEntry::action(menu, 31201, "first", run).shortcut("Ctrl+Alt+F12")}));
    const struct
    {
        const char *fault;
        ZMenuEntry row;
    } faults[] = {
        {"the id twice", ZMenuEntry::action(menu, 31201, "again", run)},
        {"the key twice", ZMenuEntry::action(menu, 31202, "same key", run).shortcut("Ctrl+Alt+F12")},
        {"no trigger", ZMenuEntry::action(menu, 31203, "nothing", {})},
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.fault);
        EXPECT_FALSE(ZMenuCommands::declare(&other, {fault.row, ZMenuEntry::action(menu, 31210 + ran, "fine", run)}));
        ++ran;
    }
    ran = 0;
    QList<int> ids;
    for (const ZMenuEntry &entry : ZMenuCommands::rowsOf(menu))
        ids << entry.id;
    EXPECT_EQ(ids, (QList<int>{31201, 31210, 31211, 31212}));
    EXPECT_FALSE(ZMenuCommands::hasCommand(31202));
    EXPECT_FALSE(ZMenuCommands::hasCommand(31203));
    ZDynamicMenu::execCommand(31201);
    EXPECT_EQ(ran, 1) << "the first declaration still runs";
    // A key only shown here may stand beside another area's binding of it
    EXPECT_TRUE(ZMenuCommands::declare(&other, {ZMenuEntry::action(menu, 31220, "shown", run).shortcutBoundElsewhere("Ctrl+Alt+F12")}));
}

// An entry its areas run from the message keeps that road: from the title bar and by id it goes
// out as the message; a context menu holding the id runs its own trigger.
TEST(MenuEntries, AnEntrySentToItsAreasLeavesContextMenusTheirOwnTrigger)
{
    QObject owner;
    ASSERT_TRUE(ZMenuCommands::declare(&owner, {ZMenuEntry::message(ZMenuId::HelpMenu, 31401, "sent")}));
    EXPECT_FALSE(ZMenuCommands::hasCommand(31401));
    zvtest::MessageLog<ZMsg::MenuCommand> probe;
    std::unique_ptr<ZDynamicMenu> title(ZMenuManager::instance()->createMenu(9));
    ASSERT_NE(title->item(31401), nullptr);
    title->item(31401)->action->trigger();
    ZDynamicMenu::execCommand(31401);
    ASSERT_EQ(probe.count<ZMsg::MenuCommand>(), 2);
    EXPECT_EQ(probe.of<ZMsg::MenuCommand>().first(), 31401);
    EXPECT_EQ(probe.of<ZMsg::MenuCommand>().last(), 31401);
    QList<int> triggered;
    std::unique_ptr<ZDynamicMenu> context(plainMenu({}, [&triggered](int id) { triggered << id; }));
    context->addItem(1360, 31401, 1, QStringLiteral("in a context menu"));
    context->item(31401)->action->trigger();
    EXPECT_EQ(triggered, QList<int>{31401});
    EXPECT_EQ(probe.count<ZMsg::MenuCommand>(), 2);
}

// A declared row reaches the title-bar menu of its root with its text, key, picture and rules, and
// its key reaches the binder, also when the binder comes after it; a backup host offers only the
// rows marked for it.
TEST(MenuEntries, ATitleBarMenuShowsItsRowsWithTheirRulesAndBindsTheirKeys)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    QStringList bound;
    int ran = 0;
    bool on = true, ticked = true, shown = true;
    auto owner = std::make_unique<QObject>();
    const int help = ZMenuId::HelpMenu;
    ASSERT_TRUE(ZMenuCommands::declare(
        owner.get(), {ZMenuEntry::action(help, 31301, "甲", [&ran] { ++ran; }).shortcut("Ctrl+Alt+F11").withPicture("icon_setting.png")
                          .enabledWhen([&on] { return on; }),
                      ZMenuEntry::action(help, 31302, "乙", [] {}).withCheck([&ticked] { return ticked; }).onBackupHostToo(),
                      ZMenuEntry::action(help, 31303, "丙", [] {}).shownWhen([&shown] { return shown; }),
                      ZMenuEntry::action(help, 31304, "", [] {}).withText([] { return QStringLiteral("丁 at run time"); })}));
    ZMenuCommands::installKeyBinder([&bound](const QString &key, QObject *keyOwner, const std::function<void()> &trigger) {
        bound << key;
        if (keyOwner)
            trigger();
        return true;
    });
    EXPECT_TRUE(bound.contains(QStringLiteral("Ctrl+Alt+F11")));
    EXPECT_EQ(ran, 1) << "the key runs the row's trigger";

    const auto state = [](int id) {
        std::unique_ptr<ZDynamicMenu> menu(ZMenuManager::instance()->createMenu(9));
        const auto item = menu->item(id);
        if (!item)
            return QStringLiteral("absent");
        menu->refresh();
        const bool checked = item->checkedFn && item->checkedFn(id);
        return QStringLiteral("%1|%2|%3|%4")
            .arg(item->text, item->action->shortcut().toString(), item->action->isEnabled() ? "on" : "off",
                 checked ? "ticked" : "-");
    };
    EXPECT_EQ(state(31301), QStringLiteral("甲|Ctrl+Alt+F11|on|-"));
    EXPECT_EQ(state(31302), QStringLiteral("乙||on|ticked"));
    EXPECT_EQ(state(31304), QStringLiteral("丁 at run time||on|-"));
    {
        // A checkable row without its rule is never ticked: it shows the empty picture
        QObject tickOwner;
        ASSERT_TRUE(ZMenuCommands::declare(&tickOwner, {ZMenuEntry::action(help, 31305, "戊", [] {}).withCheck({})}));
        std::unique_ptr<ZDynamicMenu> menu(ZMenuManager::instance()->createMenu(9));
        menu->refresh();
        const QImage shown = menu->item(31305)->action->icon().pixmap(18, 18).toImage();
        EXPECT_EQ(shown, QIcon(QString::fromLatin1(ZDynamicMenu::kEmptyIcon)).pixmap(18, 18).toImage());
        EXPECT_NE(shown, QIcon(QString::fromLatin1(ZDynamicMenu::kTickIcon)).pixmap(18, 18).toImage());
    }
    on = false;
    ticked = false;
    shown = false;
    EXPECT_EQ(state(31301), QStringLiteral("甲|Ctrl+Alt+F11|off|-"));
    EXPECT_EQ(state(31302), QStringLiteral("乙||on|-"));
    EXPECT_EQ(state(31303), QStringLiteral("absent"));
    on = true;
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 4);
    EXPECT_EQ(state(31301), QStringLiteral("甲|Ctrl+Alt+F11|off|-")) << "not offered on a backup host";
    EXPECT_EQ(state(31302), QStringLiteral("乙||on|-"));
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    ZMenuCommands::installKeyBinder({});
    owner.reset();
    EXPECT_EQ(state(31301), QStringLiteral("absent"));
}

TEST(MenuManager, ContextMenusHoldTheirEntries)
{
    ZMenuManager *manager = ZMenuManager::instance();
    // The library's rows with every entry offered
    ZMediaMenuPanel every;
    for (const auto &rows : {zmediamenus::addMediaRows({}), zmediamenus::mediaItemRows({})}) {
        for (const ZMenuEntry &row : rows) {
            if (row.id != 0 && !every.offerOf(row.id))
                every.offer(row.id);
        }
    }
    std::unique_ptr<ZDynamicMenu> item(zmediamenus::mediaItemMenuFrom(zmediamenus::mediaItemRows(every)));
    EXPECT_EQ(item->title(), "MediaItem");
    EXPECT_EQ(item->menuId(), 4097);
    EXPECT_EQ(zvtest::menuDisplayOrder(item->item(1361)->action->menu(), item.get()),
              (QList<int>{1362, 1363, 1376, 1365, 1375, 1379, 1438, 1364, 1395, 1396, 1397, 1378}));
    EXPECT_EQ(zvtest::menuDisplayOrder(item.get(), item.get()),
              (QList<int>{1361, 1408, 0, 1414, 1415, 1416, 0, 1417, 1418, 1419, 1420, 0, 1386, 1407, 1431, 1434, 1387,
                          1405, 1435, 1440, 1569, 0, 1426, 1428, 1429, 1430, 1412, 1385, 1411, 1413, 1400, 1401, 1402,
                          1436, 0, 4129}));
    EXPECT_EQ(item->item(1434)->text, QStringLiteral("更新节目"));
    EXPECT_EQ(item->item(1405)->action->shortcut(), QKeySequence(QStringLiteral("F2")));

    // The canvas's own menus are the canvas area's rows (tests/surfaces/views)
    std::unique_ptr<ZDynamicMenu> adding(zmediamenus::addMediaMenu(every));
    EXPECT_EQ(zvtest::menuDisplayOrder(adding->item(4129)->action->menu(), adding.get()), (QList<int>{4130, 4131, 4132}));
    EXPECT_EQ(adding->item(1362)->action->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
}

// A library panel's offers: an entry not offered is left out, an id offered twice keeps its first
// offer, an offer of an id neither menu has is refused.
TEST(MenuEntries, ALibraryOfferTwiceOrWithoutARowIsRefused)
{
    const int before = ZMenuCommands::refusals().size();
    int ran = 0;
    ZMediaMenuPanel panel;
    panel.offer(ZMenuId::RenameMedia, [&ran] { ran += 1; });
    panel.offer(ZMenuId::RenameMedia, [&ran] { ran += 10; }).shownWhen([] { return false; });
    panel.offer(31299, [] {});
    const std::vector<ZMenuEntry> rows = zmediamenus::mediaItemRows(panel);
    const QStringList refused = ZMenuCommands::refusals().mid(before);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("菜单项重复声明 1405 offer"), QStringLiteral("菜单项没有行 31299 offer")}));
    EXPECT_TRUE(ZMenuCommands::runRow(rows, ZMenuId::RenameMedia));
    EXPECT_EQ(ran, 1);
    std::unique_ptr<ZDynamicMenu> menu(zmediamenus::mediaItemMenuFrom(rows));
    EXPECT_NE(menu->item(ZMenuId::RenameMedia), nullptr) << "the first offer's rule";
    EXPECT_EQ(menu->item(ZMenuId::DeleteMedia), nullptr) << "not offered";
}

// With the main-KV pre-plan group current the menus name what its save does (the main KV).
// Building them makes no group and runs no command: the media library keeps its children
TEST(MenuManager, TheMainKVPrePlanGroupNamesTheSaveAndBuildingMakesNoGroup)
{
    // The title bar's media menu holds what the library declares when its first panel is made
    ZMediaLibWidget::declareMenuEntries();
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *files = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("素材"),
                                            ZMediaManager::MediaGroupType, media->root(), -1, false, true);
    ZMediaGroup *library = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("预案"),
                                              ZMediaManager::PrePlanGroupType, media->root(), -1, false, true);
    ASSERT_TRUE(files && library);
    ZMediaGroup *plain = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("预案组1"),
                                            ZMediaManager::PrePlanGroupType, library, -1, false, true);
    ZMediaGroup *kv = media->createGroup(QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}"), QStringLiteral("主ZV"),
                                         ZMediaManager::PrePlanGroupType, library, -1, false, true);
    ASSERT_TRUE(plain && kv);
    ASSERT_NE(createPrePlan(ZSafeObjectRegistry::createGuid(), {}, QStringLiteral("开场KV"), 0, 0, kv, false), nullptr);
    ZMenuManager *manager = ZMenuManager::instance();
    struct Case
    {
        ZMediaGroup *current;
        int save;
        const char *update, *item;
    };
    const Case cases[] = {{kv, 1422, "更新主KV", "更新主KV"}, {plain, 1399, "更新播放预案", "更新节目"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.update);
        media->setCurrentGroup(c.current);
        std::unique_ptr<ZDynamicMenu> mediaMenu(manager->createMenu(4));
        ASSERT_NE(mediaMenu->item(1400), nullptr);
        EXPECT_NE(mediaMenu->item(c.save), nullptr);
        EXPECT_EQ(mediaMenu->item(1400)->text, QString::fromUtf8(c.update));
        ZMediaMenuPanel update;
        update.offer(1434);
        std::unique_ptr<ZDynamicMenu> item(zmediamenus::mediaItemMenuFrom(zmediamenus::mediaItemRows(update)));
        ASSERT_NE(item->item(1434), nullptr);
        EXPECT_EQ(item->item(1434)->text, QString::fromUtf8(c.item));
    }
    EXPECT_EQ(files->childCount(), 0) << "building the menus made a group";
    media->setCurrentGroup(nullptr);
    EXPECT_TRUE(media->deleteGroup(library));
    EXPECT_TRUE(media->deleteGroup(files));
}

} // namespace mainwindowtest
