#include <gtest/gtest.h>

#include <QSet>

#include "base/common/zuniquename.h"

TEST(UniqueName, FirstFreeNumberFromOne)
{
    struct Case
    {
        const char *what;
        QString base;
        QString pattern;
        QSet<QString> taken;
        QString expected;
    } cases[] = {
        {"nothing taken", "命令", "%1%2", {}, "命令1"},
        {"first two taken", "命令", "%1%2", {"命令1", "命令2"}, "命令3"},
        {"gap is filled", "组", "%1%2", {"组1", "组3"}, "组2"},
        {"other pattern", "Layer", "%1 %2", {"Layer 1"}, "Layer 2"},
        {"percent in the base", "a%1b", "%1%2", {}, "a%1b1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QSet<QString> taken = c.taken;
        ZUniqueName byCheck(c.base, [taken](const QString &n) { return taken.contains(n); }, c.pattern);
        EXPECT_EQ(byCheck.uniqueName(), c.expected);
        ZUniqueName bySet(c.base, [taken]() { return taken; }, c.pattern);
        EXPECT_EQ(bySet.uniqueName(), c.expected);
        EXPECT_EQ(bySet.isTaken(c.expected), false);
    }
}

TEST(UniqueName, ChineseNumerals)
{
    struct Case
    {
        int n;
        const char *text;
    } cases[] = {{0, "零"},    {1, "一"},      {9, "九"},     {10, "十"},   {11, "十一"},
                 {20, "二十"}, {25, "二十五"}, {99, "九十九"}, {100, "一百"}, {101, "101"}};
    for (const Case &c : cases)
        EXPECT_EQ(ZUniqueName::chineseNumeral(c.n), QString::fromUtf8(c.text)) << c.n;

    QSet<QString> taken;
    for (int i = 1; i <= 10; ++i)
        taken << QStringLiteral("组") + ZUniqueName::chineseNumeral(i);
    ZUniqueName names(QStringLiteral("组"), [taken]() { return taken; });
    names.useChineseNumerals();
    EXPECT_EQ(names.uniqueName(), QStringLiteral("组十一"));
}

TEST(UniqueName, GivesUpAfterBoundedTries)
{
    int calls = 0;
    ZUniqueName names(QStringLiteral("x"), [&calls](const QString &) {
        ++calls;
        return true;
    });
    EXPECT_EQ(names.uniqueName(), QString());
    EXPECT_EQ(calls, ZUniqueName::MaxTries);

    ZUniqueName noCheck(QStringLiteral("y"), std::function<bool(const QString &)>());
    EXPECT_EQ(noCheck.uniqueName(), QStringLiteral("y1"));
}
