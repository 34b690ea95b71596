// Every entry of every title-bar menu as the operator sees it, walked through the caption's own
// buttons in a row of states (no project, a project open, locked, each host role, a group
// connected, the study edition), against the table recorded in golden/menu-table.txt: text, key,
// enabled state and the picture drawn beside it (the tick of a checked entry among them). Then the
// effect of the entries that switch a setting or a panel, through the menus and their keys.
// Re-recording (after a change meant to be seen):
//   set ZV_WRITE_GOLDEN to this tree's tests/surfaces/mainwindow/golden/menu-table.txt and run
//   build-asan/bin/test_mainwindow_keys --gtest_filter='MenuTable.*'

#include "base/core/zmenucommands.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "drivers/hosts/zsdnetwork.h"
#include "windowkeysfixture.h"
#include "zvmenudump.h"

namespace windowkeystest {

namespace {

QString goldenPath()
{
    return QStringLiteral(ZV_SOURCE_ROOT "/tests/surfaces/mainwindow/golden/menu-table.txt");
}

} // namespace

class MenuTable : public WindowKeys
{
protected:
    // Every shown title-bar menu, opened from its button, or "(greyed)" for a button that cannot open.
    void record(const QString &state)
    {
        lines << QStringLiteral("# ") + state;
        const ZCaptionWidget::Ui &bar = window->ui().header->ui();
        for (QPushButton *button : std::initializer_list<QPushButton *>{bar.btnFileMenu, bar.btnEditMenu, bar.btnCanvarsMenu, bar.btnMultiOnlineMenu,
                                    bar.btnMediasMenu, bar.btnProgramMenu, bar.btnWindowMenu, bar.btnTimeLineMenu,
                                    bar.btnSettingMenu, bar.btnHelp}) {
            if (!button->isVisible())
                continue;
            const QString name = button->objectName();
            if (!button->isEnabled()) {
                lines << QStringLiteral("[%1] (greyed)").arg(name);
                continue;
            }
            QStringList shown;
            const bool opened = withMenu(button, [&](QMenu *menu) { zvtest::describeMenu(menu, 1, &shown); });
            // A menu with nothing in it does not open
            if (!opened) {
                lines << QStringLiteral("[%1] (nothing)").arg(name);
                continue;
            }
            lines << QStringLiteral("[%1]").arg(name) << shown;
        }
    }

    // Clicks the button and runs act on the menu it opens from inside the menu's own loop, then
    // closes the menu unless act ended it; false when no menu opened.
    bool withMenu(QAbstractButton *button, const std::function<void(QMenu *)> &act)
    {
        return zvtest::withPopupMenu([button] { button->click(); }, act);
    }

    // Chooses the entry of the text in the button's menu with the keyboard, as the operator would.
    void clickEntry(QPushButton *button, const QString &text)
    {
        bool found = false;
        withMenu(button, [&](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->text() == text) {
                    found = true;
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
        });
        EXPECT_TRUE(found) << text.toStdString();
    }

    QStringList lines;
};

TEST_F(MenuTable, EveryTitleBarEntryLooksAsRecordedInEveryState)
{
    window->resize(1600, 900);
    window->show();
    window->showPage(ZorvaneWindow::StartPage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    record(QStringLiteral("no project"));

    ASSERT_NO_FATAL_FAILURE(openNewProject());
    record(QStringLiteral("a project open"));

    config->setConfigValue(QStringLiteral("RT_Locked"), true);
    record(QStringLiteral("locked"));
    config->setConfigValue(QStringLiteral("RT_Locked"), false);

    for (int role : {8, 4, 1}) {
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), role);
        record(QStringLiteral("role %1").arg(role));
    }
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);

    ZSDNetwork *network = ZSDNetwork::instance();
    network->enableRelation(8, true);
    network->enableRelation(4, true);
    config->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    record(QStringLiteral("a group connected"));
    network->enableRelation(8, false);
    network->enableRelation(4, false);
    config->setConfigValue(QStringLiteral("SyncCommandEnable"), false);

    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Study"));
    record(QStringLiteral("study edition"));
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));

    // Every area's entries were taken: none declared twice, no key bound twice, none running nothing
    EXPECT_TRUE(ZMenuCommands::refusals().isEmpty()) << ZMenuCommands::refusals().join(QLatin1Char('\n')).toStdString();

    zvtest::expectGoldenLines(goldenPath(), lines);
}

// The entries that switch something, through the menu and through their keys: the setting or the
// panel they switch flips each time.
TEST_F(MenuTable, SwitchingEntriesAndTheirKeysFlipWhatTheyShow)
{
    ASSERT_NO_FATAL_FAILURE(openNewProject());
    const ZCaptionWidget::Ui &bar = window->ui().header->ui();
    const struct
    {
        QPushButton *button;
        const char *text;
        const char *setting;
        const char *key;
    } cases[] = {
        {bar.btnMultiOnlineMenu, "实时联动模式", "SyncCommandEnable", nullptr},
        {bar.btnWindowMenu, "输出窗口置顶", "OutputTop", "Alt+9"},
        {bar.btnWindowMenu, "输出隐藏鼠标", "MouseHiddenOnOutScreen", "Ctrl+Alt+M"},
    };
    for (const auto &entry : cases) {
        const QString key = QString::fromLatin1(entry.setting);
        const bool before = config->getConfigBool(key);
        clickEntry(entry.button, QString::fromUtf8(entry.text));
        ASSERT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(key) != before; }, 5000)) << entry.text;
        if (entry.key) {
            QTest::keySequence(window, QKeySequence(QString::fromLatin1(entry.key)));
            ASSERT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(key) == before; }, 5000))
                << entry.key;
        }
    }
    // A panel entry: the hidden properties come up, then go again
    ZFreeLayoutWidget *layout = page->freeLayout();
    ZFreeLayoutItem *properties = page->panelOf(ZMenuId::ShowPropertyPanel);
    ASSERT_NE(properties, nullptr);
    const auto propertiesInSight = [&] { return layout->isInSight(properties); };
    ASSERT_FALSE(propertiesInSight());
    clickEntry(bar.btnWindowMenu, QStringLiteral("属性"));
    ASSERT_TRUE(zvtest::waitUntil(propertiesInSight, 5000));
    clickEntry(bar.btnWindowMenu, QStringLiteral("属性"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !propertiesInSight(); }, 5000));
}

} // namespace windowkeystest
