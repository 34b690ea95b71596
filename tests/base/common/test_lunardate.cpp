#include <gtest/gtest.h>

#include <QDate>

#include "base/common/zlunardateconverter.h"

TEST(LunarDate, KnownDays)
{
    struct Case
    {
        int y, m, d;
        const char *text;
    } cases[] = {
        {1968, 1, 30, "正月"},     {1968, 1, 31, "正月初二"},       {1969, 2, 16, "腊月三十"},
        {1969, 2, 17, "正月"},     {1968, 8, 24, "闰七月"},         {1968, 8, 25, "闰七月初二"},
        {2023, 3, 22, "闰二月"},   {2023, 4, 19, "闰二月廿九"},     {2023, 4, 20, "三月"},
        {2024, 2, 9, "腊月三十"},  {2024, 2, 10, "正月"},           {2020, 5, 23, "闰四月"},
        {2020, 6, 21, "五月"},     {2040, 12, 31, "冬月廿八"},      {2000, 3, 1, "正月廿六"},
        {2024, 2, 29, "正月二十"}, {1987, 1, 29, "正月"},           {1987, 2, 19, "正月廿二"},
        {1987, 1, 28, "腊月廿九"}, {2025, 1, 29, "正月"},           {2025, 1, 28, "腊月廿九"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLunarDateConverter::lunarDate(c.y, c.m, c.d), QString::fromUtf8(c.text))
            << c.y << "-" << c.m << "-" << c.d;
}

TEST(LunarDate, OutsideTheTablesOrImpossibleDatesGiveEmptyText)
{
    struct Case
    {
        int y, m, d;
    } cases[] = {{1968, 1, 29}, {1900, 6, 1}, {2041, 1, 1}, {2024, 2, 30}, {2024, 13, 1}, {2024, 0, 5}, {2023, 4, 0}};
    for (const Case &c : cases)
        EXPECT_TRUE(ZLunarDateConverter::lunarDate(c.y, c.m, c.d).isEmpty()) << c.y << "-" << c.m << "-" << c.d;
}

TEST(LunarDate, EveryDayOfTheRangeFollowsItsPredecessor)
{
    const QString leap = QString::fromUtf8("闰");
    const QStringList dayNames = QString::fromUtf8("初一 初二 初三 初四 初五 初六 初七 初八 初九 初十 十一 十二 十三 十四 "
                                                   "十五 十六 十七 十八 十九 二十 廿一 廿二 廿三 廿四 廿五 廿六 廿七 "
                                                   "廿八 廿九 三十")
                                     .split(' ');
    int previousDay = 0;
    int newYears = 0;
    int leapMonths = 0;
    for (QDate date(1968, 1, 30); date <= QDate(2040, 12, 31); date = date.addDays(1)) {
        const QString text = ZLunarDateConverter::lunarDate(date.year(), date.month(), date.day());
        ASSERT_FALSE(text.isEmpty()) << qPrintable(date.toString(Qt::ISODate));
        const QString dayPart = text.right(2);
        const int day = dayNames.contains(dayPart) && text.size() > 2 + (text.startsWith(leap) ? 1 : 0)
            ? dayNames.indexOf(dayPart) + 1
            : 1;
        if (day == 1) {
            ASSERT_TRUE(previousDay == 0 || previousDay == 29 || previousDay == 30)
                << qPrintable(date.toString(Qt::ISODate)) << " after day " << previousDay;
            if (text == QString::fromUtf8("正月"))
                ++newYears;
            if (text.startsWith(leap))
                ++leapMonths;
        } else {
            ASSERT_EQ(day, previousDay + 1) << qPrintable(date.toString(Qt::ISODate));
        }
        previousDay = day;
    }
    EXPECT_EQ(newYears, 73);
    EXPECT_EQ(leapMonths, 27);
}

TEST(LunarDate, YearNames)
{
    EXPECT_EQ(ZLunarDateConverter::lunarYearName(2024), QString::fromUtf8("甲辰[龙]年"));
    EXPECT_EQ(ZLunarDateConverter::lunarYearName(1925), QString::fromUtf8("乙丑[牛]年"));
    EXPECT_EQ(ZLunarDateConverter::lunarYearName(2025), QString::fromUtf8("乙巳[蛇]年"));
    EXPECT_EQ(ZLunarDateConverter::lunarYearName(1984), QString::fromUtf8("甲子[鼠]年"));
    EXPECT_TRUE(ZLunarDateConverter::lunarYearName(1924).isEmpty());
    EXPECT_TRUE(ZLunarDateConverter::lunarYearName(1900).isEmpty());
}
