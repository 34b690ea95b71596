#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QSignalSpy>

#include "base/common/widgets/zmenu.h"
#include "widgettestutil.h"

namespace menutest {
// Describes a menu's actions as "text|shortcut" entries, separators as "-".
QStringList describe(const QMenu &menu)
{
    QStringList out;
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            out << QStringLiteral("-");
        else
            out << action->text() + QLatin1Char('|') + action->shortcut().toString(QKeySequence::PortableText);
    }
    return out;
}
} // namespace menutest

struct MenuGrammarCase
{
    const char *items;
    QStringList expected;
};

inline std::ostream &operator<<(std::ostream &os, const MenuGrammarCase &c)
{
    return os << c.items;
}

class MenuGrammar : public ::testing::TestWithParam<MenuGrammarCase>
{
};

TEST_P(MenuGrammar, BuildsActionsFromTheMenuString)
{
    const MenuGrammarCase &c = GetParam();
    ZMenu menu(QString::fromUtf8(c.items), nullptr);
    EXPECT_EQ(menutest::describe(menu), c.expected) << c.items;
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuGrammar,
    ::testing::Values(
        MenuGrammarCase{"A#Ctrl+A-separator-B", {"A|Ctrl+A", "-", "B|"}},
        MenuGrammarCase{"A-seperator-B", {"A|", "-", "B|"}},
        MenuGrammarCase{"Separator", {"Separator|"}},
        MenuGrammarCase{"A#", {"A|"}},
        MenuGrammarCase{"#Ctrl+C", {"|Ctrl+C"}},
        MenuGrammarCase{"A--B", {"A|", "|", "B|"}},
        MenuGrammarCase{"复制#Ctrl+C-删除#Del", {QString::fromUtf8("复制|Ctrl+C"), QString::fromUtf8("删除|Del")}},
        MenuGrammarCase{"P#Ctrl+Shift+P", {"P|Ctrl+Shift+P"}}));

TEST(Menu, ShortcutsAreVisibleInTheContextMenu)
{
    ZMenu menu(QStringLiteral("A#Ctrl+A-B"), nullptr);
    EXPECT_TRUE(menu.action(QStringLiteral("A"))->isShortcutVisibleInContextMenu());
}

TEST(Menu, TriggerAndToggleReportTheText)
{
    ZMenu menu(QStringLiteral("A#Ctrl+A-separator-B"), nullptr);
    QSignalSpy clicked(&menu, &ZMenu::clicked);
    QSignalSpy toggled(&menu, &ZMenu::toggled);

    menu.action(QStringLiteral("A"))->trigger();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("A"));

    QAction *b = menu.action(QStringLiteral("B"));
    b->setCheckable(true);
    b->setChecked(true);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toString(), QStringLiteral("B"));
    EXPECT_TRUE(toggled.at(0).at(1).toBool());
    b->trigger(); // unchecks and clicks
    EXPECT_EQ(clicked.last().at(0).toString(), QStringLiteral("B"));
    EXPECT_FALSE(toggled.last().at(1).toBool());
}

TEST(Menu, LaterItemWithTheSameTextReplacesTheEntry)
{
    ZMenu menu(QStringLiteral("A-A#Ctrl+B"), nullptr);
    EXPECT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.action(QStringLiteral("A")), menu.actions().at(1));
    QSignalSpy clicked(&menu, &ZMenu::clicked);
    menu.actions().at(0)->trigger(); // the first still reports its text
    EXPECT_EQ(clicked.count(), 1);
}

TEST(Menu, ListAndSubMenuConstructors)
{
    auto *sub = new QMenu;
    ZMenu menu(QStringList{QStringLiteral("A"), QStringLiteral("More"), QStringLiteral("B#Del")},
               QMap<QString, QMenu *>{{QStringLiteral("More"), sub}}, nullptr);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions().at(1)->menu(), sub);
    EXPECT_EQ(sub->title(), QStringLiteral("More"));
    EXPECT_EQ(menu.item(QStringLiteral("More")), sub);
    delete sub;

    ZMenu list(QStringList{QStringLiteral("X-Y")}, nullptr); // one element is one item
    ASSERT_EQ(list.actions().size(), 1);
    EXPECT_EQ(list.actions().at(0)->text(), QStringLiteral("X-Y"));

    ZMenu empty(nullptr);
    EXPECT_TRUE(empty.actions().isEmpty());
}

struct EnableCase
{
    const char *names;
    bool a, b, c, sub;
};

inline std::ostream &operator<<(std::ostream &os, const EnableCase &c)
{
    return os << c.names;
}

class MenuEnable : public ::testing::TestWithParam<EnableCase>
{
};

TEST_P(MenuEnable, SetItemsEnabledByName)
{
    const EnableCase &c = GetParam();
    QMenu sub;
    ZMenu menu(QStringLiteral("A-B-C"), nullptr);
    menu.addSubMenu(QStringLiteral("Sub"), &sub);
    menu.setItemsEnabled(QString::fromUtf8(c.names), false);
    EXPECT_EQ(menu.action(QStringLiteral("A"))->isEnabled(), c.a);
    EXPECT_EQ(menu.action(QStringLiteral("B"))->isEnabled(), c.b);
    EXPECT_EQ(menu.action(QStringLiteral("C"))->isEnabled(), c.c);
    EXPECT_EQ(sub.isEnabled(), c.sub);
    EXPECT_EQ(sub.menuAction()->isEnabled(), c.sub);

    menu.setItemsEnabled(QString::fromUtf8(c.names).split(QLatin1Char('-')), true);
    EXPECT_TRUE(menu.action(QStringLiteral("A"))->isEnabled());
    EXPECT_TRUE(sub.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Names, MenuEnable,
                         ::testing::Values(EnableCase{"A-B", false, false, true, true},
                                           EnableCase{"Sub", true, true, true, false},
                                           EnableCase{"Nope", true, true, true, true},
                                           EnableCase{"C-Nope-Sub", true, true, false, false}));
