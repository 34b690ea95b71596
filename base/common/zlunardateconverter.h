#pragma once

#include <QObject>
#include <QString>

#include "base/core/zglobal.h"

// Chinese lunar calendar texts by table look-up, for the lunar years 1968 to 2040.
class ZV_EXPORT ZLunarDateConverter : public QObject
{
    Q_OBJECT

public:
    // Lunar month and day of a Gregorian date, e.g. "正月初二", "闰四月" (the first day of a month
    // is the month's name alone). Empty text outside 30 January 1968 .. 31 December 2040 or for
    // an impossible date.
    static QString lunarDate(int year, int month, int day);
    // Sexagenary name with the zodiac animal, e.g. 2024 gives "甲辰[龙]年"; empty up to 1924.
    static QString lunarYearName(int year);
    // The year name of the lunar year holding the date followed by its lunar month and day, e.g.
    // 10 February 2026 gives "乙巳[蛇]年腊月廿三"; empty where lunarDate is.
    static QString lunarYearAndDate(int year, int month, int day);

private:
    ZLunarDateConverter() = default;
};
