#include "base/common/zlunardateconverter.h"

#include <QDate>

namespace {

constexpr int lunarFirstYear = 1968;
constexpr int lunarTableSize = 76;

// month * 100 + day of the lunar new year that falls in Gregorian year 1968 + i (1987: 29 January).
const qint32 lunarNewYearDates[lunarTableSize] = {
    130, 217, 206, 127, 215, 203, 123, 211, 131, 218, 207, 128, 216, 205, 125, 213, 202, 220, 209,
    129, 217, 206, 127, 215, 204, 123, 210, 131, 219, 207, 128, 216, 205, 124, 212, 201, 122, 209,
    129, 218, 207, 126, 214, 203, 123, 210, 131, 219, 208, 128, 216, 205, 125, 212, 201, 122, 210,
    129, 217, 206, 126, 213, 203, 123, 211, 131, 219, 208, 128, 215, 204, 124, 212, 0,   0,   0};

// Month lengths of lunar year 1968 + k: a set bit is a 30-day month, first month in the highest
// used bit. From 4095 up the year has 13 months and bits 16.. give the month the leap month follows.
const qint32 lunarMonthLengths[lunarTableSize] = {
    0x70B55, 0x56A,   0x96D,   0x5095D, 0x4AD,   0xA4D,   0x41A4D, 0xD25,   0x81AA5, 0xB54,   0xB6A,
    0x612DA, 0x95B,   0x49B,   0x41497, 0xA4B,   0xA164B, 0x6A5,   0x6D4,   0x615B4, 0xAB6,   0x957,
    0x5092F, 0x497,   0x64B,   0x30D4A, 0xEA5,   0x80D65, 0x5AC,   0xAB6,   0x5126D, 0x92E,   0xC96,
    0x41A95, 0xD4A,   0xDA5,   0x20B55, 0x56A,   0x7155B, 0x25D,   0x92D,   0x5192B, 0xA95,   0xB4A,
    0x416AA, 0xAD5,   0x90AB5, 0x4BA,   0xA5B,   0x60A57, 0x52B,   0xA93,   0x40E95, 0x6AA,   0xAD5,
    0x209B5, 0x4B6,   0x614AE, 0xA4E,   0xD26,   0x51D26, 0xD53,   0x5AA,   0x30D6A, 0x96D,   0xB095D,
    0x4AD,   0xA4D,   0x61A4B, 0xD25,   0xD52,   0x51B54, 0xB5A,   0,       0,       0};

const int lunarDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

const char *const lunarHeavenlyStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char *const lunarEarthlyBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳",
                                              "午", "未", "申", "酉", "戌", "亥"};
const char *const lunarZodiacAnimals[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
const char *const lunarMonthNames[13] = {"*",    "正月", "二月", "三月", "四月", "五月", "六月",
                                         "七月", "八月", "九月", "十月", "冬月", "腊月"};
const char *const lunarDayNames[31] = {"*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七",
                                       "初八", "初九", "初十", "十一", "十二", "十三", "十四", "十五",
                                       "十六", "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三",
                                       "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

} // namespace

QString ZLunarDateConverter::lunarDate(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day) || QDate(year, month, day) < QDate(1968, 1, 30)
        || QDate(year, month, day) > QDate(2040, 12, 31))
        return QString();

    const int i = year - lunarFirstYear;
    const int newYear = lunarNewYearDates[i];
    const int newYearMonth = newYear / 100;
    const int newYearDay = newYear % 100;
    int k = 0;
    int n = 0;
    if (month < newYearMonth || (month == newYearMonth && day < newYearDay)) {
        k = i - 1;
        const int previous = lunarNewYearDates[k];
        n = lunarDaysBeforeMonth[month] + day - (31 * (previous / 100) + previous % 100) + 397;
        if ((year - 1) % 4 == 0)
            ++n;
    } else {
        k = i;
        n = lunarDaysBeforeMonth[month] + day - (31 * newYearMonth + newYearDay) + 32;
        if (year % 4 == 0 && month > 2)
            ++n;
    }

    // Walk the months of lunar year k (going on into the next year should the bits run out).
    int bits = lunarMonthLengths[k];
    int count = bits >= 4095 ? 13 : 12;
    int position = 0;
    for (int walked = 0; walked < 2 * 13; ++walked) {
        bool found = false;
        for (int j = count - 1; j >= 0; --j) {
            const int length = 29 + ((bits >> j) & 1);
            if (n <= length) {
                position = count - j;
                found = true;
                break;
            }
            n -= length;
        }
        if (found)
            break;
        if (++k >= lunarTableSize || lunarMonthLengths[k] == 0)
            return QString();
        bits = lunarMonthLengths[k];
        count = bits >= 4095 ? 13 : 12;
    }
    if (position == 0)
        return QString();

    bool leap = false;
    int lunarMonth = position;
    if (bits >= 4095) {
        const int leapAfter = bits / 65536;
        if (position == leapAfter + 1) {
            leap = true;
            lunarMonth = leapAfter;
        } else if (position > leapAfter + 1) {
            lunarMonth = position - 1;
        }
    }
    if (lunarMonth < 1 || lunarMonth > 12 || n < 1 || n > 30)
        return QString();

    QString text = leap ? tr("闰") : QString();
    text += QString::fromUtf8(lunarMonthNames[lunarMonth]);
    if (n > 1)
        text += QString::fromUtf8(lunarDayNames[n]);
    return text;
}

QString ZLunarDateConverter::lunarYearName(int year)
{
    if (year <= 1924)
        return QString();
    const int n = year - 1924;
    return QString::fromUtf8(lunarHeavenlyStems[n % 10]) + QString::fromUtf8(lunarEarthlyBranches[n % 12])
        + QLatin1Char('[') + QString::fromUtf8(lunarZodiacAnimals[n % 12]) + QLatin1Char(']') + tr("年");
}

QString ZLunarDateConverter::lunarYearAndDate(int year, int month, int day)
{
    const QString date = lunarDate(year, month, day);
    if (date.isEmpty())
        return QString();
    // Before this year's lunar new year the date still lies in the previous lunar year
    const int newYear = lunarNewYearDates[year - lunarFirstYear];
    const bool beforeNewYear = month * 100 + day < newYear;
    return lunarYearName(beforeNewYear ? year - 1 : year) + date;
}
