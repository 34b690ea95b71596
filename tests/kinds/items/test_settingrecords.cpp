#include <gtest/gtest.h>

#include <QDataStream>
#include <QDate>
#include <QFont>
#include <QRect>

#include "kinds/items/clock/st_clockmediastru.h"
#include "kinds/items/screenshot/st_screenshotmediastru.h"
#include "kinds/items/soframes/st_soframesmediastru.h"
#include "model/media/st_playlistparam.h"
#include "model/media/st_subtitlemediastru.h"
#include "kinds/items/countdown/st_countdownmediastru.h"
#include "kinds/items/simclock/st_simulateclockmediastru.h"
#include "kinds/items/weather/st_weathermediastru.h"
#include "base/core/zdatapack.h"
#include "model/media/zrecordvalues.h"

namespace {

QStringList keysOf(const ZDataPack &pack)
{
    QStringList keys;
    pack.forEachValue([&keys](const QString &key, const QVariant &) { keys << key; });
    return keys;
}

// The keys a record adds after the base record's.
QStringList ownKeys(const ZDataPack &pack)
{
    ZDataPack base;
    st_MediaInfoStru().pack(base);
    QStringList keys = keysOf(pack);
    for (const QString &key : keysOf(base))
        keys.removeOne(key);
    return keys;
}

TEST(SettingRecords, DefaultsOfEachRecord)
{
    const st_ClockMediaStru clock;
    EXPECT_EQ(clock._iWidth, 686);
    EXPECT_EQ(clock._iHeight, 88);
    EXPECT_TRUE(clock._bDate && clock._bTime && clock._bLunarDate && clock._bAdvance);
    EXPECT_FALSE(clock._bWeek || clock._bHalfDay || clock._bMultiLine);
    EXPECT_EQ(clock._fmtOfDate, QStringLiteral("yyyy年MM月dd日"));
    EXPECT_EQ(clock._fmtOfTime, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(clock._timeDiff, QTime(0, 0, 0));
    EXPECT_FALSE(clock._color.isValid());
    EXPECT_EQ(clock.width, 1920);
    EXPECT_EQ(clock.duration, 60000);

    const st_CountDownMediaStru countDown;
    EXPECT_EQ(countDown._iWidth, 261);
    EXPECT_EQ(countDown._iHeight, 80);
    EXPECT_TRUE(countDown.name.isEmpty()) << "the name is the item's, put in when its dialog opens";
    EXPECT_EQ(countDown._prefixStr, QStringLiteral("倒计时"));
    EXPECT_EQ(countDown._timingLength, 60);
    EXPECT_EQ(countDown._iNum, 60);
    EXPECT_TRUE(countDown._bSecShow && countDown._bCountDown && countDown._bRelative);
    EXPECT_FALSE(countDown._bDayShow || countDown._bHourShow || countDown._bMinuteShow);
    const int year = QDate::currentDate().year();
    EXPECT_EQ(countDown._strBeginDate, QDateTime(QDate(year, 1, 1), QTime(0, 0)));
    EXPECT_EQ(countDown._strTargetDate, QDateTime(QDate(year + 1, 1, 1), QTime(0, 0)));
    EXPECT_EQ(QStringList({countDown._dayStr, countDown._hourStr, countDown._minuStr, countDown._secStr}),
              QStringList({"天", "小时", "分钟", "秒"}));

    const st_SimulateClockMediaStru::_SimulateClockInfo look;
    EXPECT_EQ(look.font.family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(look.font.pointSize(), 40);
    EXPECT_FALSE(look.font.italic());
    EXPECT_EQ(look.state, 11);
    EXPECT_EQ(look.hourHandColor, QColor(255, 0, 0, 255));
    EXPECT_EQ(look.backColor, QColor(0, 0, 0, 0));
    EXPECT_EQ(look.secondPointColor, QColor(Qt::green));
    EXPECT_EQ(look.fixedText, QStringLiteral("北京"));

    const st_WeatherMediaStru weather;
    EXPECT_EQ(weather._iWidth, 400);
    EXPECT_EQ(weather._iHeight, 600);
    EXPECT_TRUE(weather._bMultiLine && weather._bPM25Show);
    EXPECT_EQ(weather._strPlace, QStringLiteral("北京"));
    EXPECT_EQ(weather._preWear, QStringLiteral("穿衣指数："));
    EXPECT_EQ(weather._llDuration, 60000);
}

TEST(SettingRecords, KeysFollowTheBaseInTheirOrder)
{
    struct Case
    {
        const char *name;
        std::function<void(ZDataPack &)> write;
        QStringList keys;
    };
    const QList<Case> cases = {
        {"clock", [](ZDataPack &p) { st_ClockMediaStru().pack(p); },
         {"_bDate", "_bTime", "_bLunarDate", "_bWeek", "_bHalfDay", "_fmtOfDate", "_fmtOfTime", "_prefixStr", "font",
          "_color", "_bkgColor", "_iWidth", "_iHeight", "_bMultiLine", "_iDayDiff", "_timeDiff", "_bAdvance"}},
        {"count-down", [](ZDataPack &p) { st_CountDownMediaStru().pack(p); },
         {"_prefixStr", "font", "_color", "_bkgColor", "_iWidth", "_iHeight", "_bMultiLine", "_bCountDown",
          "_strBeginDate", "_strTargetDate", "_dayStr", "_hourStr", "_minuStr", "_secStr", "_modeIndex", "_bRelative",
          "_bDayShow", "_bHourShow", "_bMinuteShow", "_bSecShow", "_iNum", "_iUnit", "_timingLength", "_endMode"}},
        {"weather", [](ZDataPack &p) { st_WeatherMediaStru().pack(p); },
         {"font", "_color", "_bkgColor", "_iWidth", "_iHeight", "_bMultiLine", "_bPlaceShow", "_bTempShow",
          "_bWindShow", "_bWearShow", "_bPM25Show", "_bHumidityShow", "_strWeather", "_strPlace", "_strTemp",
          "_strWind", "_strPM25", "_strHumidity", "_strWear", "_preTemp", "_preWind", "_preWear", "_prePM25",
          "_preHumidity"}},
    };
    for (const Case &c : cases) {
        ZDataPack pack;
        c.write(pack);
        EXPECT_EQ(ownKeys(pack), c.keys) << c.name;
        ZDataPack base;
        st_MediaInfoStru().pack(base);
        EXPECT_EQ(keysOf(pack).mid(0, keysOf(base).size()), keysOf(base)) << c.name << ": base keys first";
    }
    ZDataPack look;
    st_SimulateClockMediaStru::_SimulateClockInfo().pack(look);
    EXPECT_EQ(keysOf(look), QStringList({"font", "hourHandColor", "minuteHandColor", "secondHandColor",
                                         "secondPointColor", "minutePointColor", "fixedText", "backColor", "fontColor",
                                         "state"}));
    EXPECT_EQ(look.value("state").toString(), QStringLiteral("11"));
    EXPECT_EQ(look.value("hourHandColor").toString(), QStringLiteral("255,0,0,255"));
}

TEST(SettingRecords, WrittenAndReadBackUnchanged)
{
    st_ClockMediaStru clock;
    clock.name = QStringLiteral("clock A");
    clock._bWeek = true;
    clock._bDate = false;
    clock._fmtOfTime = QStringLiteral("hh:mm");
    clock._prefixStr = QStringLiteral("now ");
    clock.font = QFont(QStringLiteral("Arial"), 31, QFont::Bold, true);
    clock._color = QColor(10, 20, 30, 40);
    clock._iWidth = 500;
    clock._iDayDiff = -3;
    clock._timeDiff = QTime(1, 2, 3);
    clock._bAdvance = false;
    ZDataPack clockPack;
    clock.pack(clockPack);
    st_ClockMediaStru clockBack;
    clockBack.unpack(clockPack);
    EXPECT_EQ(clockBack.name, clock.name);
    EXPECT_EQ(clockBack._bWeek, true);
    EXPECT_EQ(clockBack._bDate, false);
    EXPECT_EQ(clockBack._fmtOfTime, clock._fmtOfTime);
    EXPECT_EQ(clockBack._prefixStr, clock._prefixStr);
    EXPECT_EQ(clockBack.font, clock.font);
    EXPECT_EQ(clockBack._color, clock._color);
    EXPECT_EQ(clockBack._bkgColor, QColor(0, 0, 0, 255)) << "an unset colour comes back opaque black";
    EXPECT_EQ(clockBack._iWidth, 500);
    EXPECT_EQ(clockBack._iDayDiff, -3);
    EXPECT_EQ(clockBack._timeDiff, QTime(1, 2, 3));
    EXPECT_FALSE(clockBack._bAdvance);

    st_CountDownMediaStru countDown;
    countDown.name = QStringLiteral("edited");
    countDown._timingLength = Q_INT64_C(5000000000);
    countDown._bCountDown = false;
    countDown._strTargetDate = QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9, 999));
    countDown._iUnit = 2;
    countDown._endMode = 1;
    countDown._secStr = QStringLiteral("s");
    ZDataPack countPack;
    countDown.pack(countPack);
    st_CountDownMediaStru countBack;
    countBack.name = QStringLiteral("kept");
    countBack.unpack(countPack);
    EXPECT_EQ(countBack._timingLength, Q_INT64_C(5000000000));
    EXPECT_FALSE(countBack._bCountDown);
    EXPECT_EQ(countBack._strTargetDate, QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9))) << "to the second";
    EXPECT_EQ(countBack._strBeginDate, countDown._strBeginDate);
    EXPECT_EQ(countBack._iUnit, 2);
    EXPECT_EQ(countBack._endMode, 1);
    EXPECT_EQ(countBack._secStr, QStringLiteral("s"));
    EXPECT_EQ(countBack.name, QStringLiteral("edited")) << "the name travels with the record";

    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.state = 5;
    look.fixedText = QStringLiteral("上海");
    look.fontColor = QColor(1, 2, 3, 4);
    ZDataPack lookPack;
    look.pack(lookPack);
    st_SimulateClockMediaStru::_SimulateClockInfo lookBack;
    lookBack.unpack(lookPack);
    EXPECT_EQ(lookBack.state, 5);
    EXPECT_EQ(lookBack.fixedText, look.fixedText);
    EXPECT_EQ(lookBack.fontColor, look.fontColor);
    EXPECT_EQ(lookBack.font, look.font);
    EXPECT_EQ(lookBack.backColor, QColor(0, 0, 0, 0)) << "four zero parts are transparent black";

    st_WeatherMediaStru weather;
    weather._strTemp = QStringLiteral("21°");
    weather._bWindShow = false;
    weather._iHeight = 700;
    weather._llDuration = 1;
    ZDataPack weatherPack;
    weather.pack(weatherPack);
    st_WeatherMediaStru weatherBack;
    weatherBack.unpack(weatherPack);
    EXPECT_EQ(weatherBack._strTemp, weather._strTemp);
    EXPECT_FALSE(weatherBack._bWindShow);
    EXPECT_EQ(weatherBack._iHeight, 700);
    EXPECT_EQ(weatherBack._llDuration, 60000) << "the duration is not packed";
}

TEST(SettingRecords, AWeatherPackWithoutAFontKeepsTheFont)
{
    st_WeatherMediaStru weather;
    weather.font = QFont(QStringLiteral("DejaVu Sans"), 37);
    weather._strPlace = QStringLiteral("上海");
    ZDataPack pack;
    weather.pack(pack);
    pack.removeValue(QStringLiteral("font"));
    st_WeatherMediaStru back;
    back.font = QFont(QStringLiteral("DejaVu Serif"), 23);
    back.unpack(pack);
    EXPECT_EQ(back.font.pointSize(), 23);
    EXPECT_EQ(back.font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(back._strPlace, QStringLiteral("上海"));
}

TEST(SettingRecords, MissingKeysReadAsEmpty)
{
    ZDataPack empty;
    st_CountDownMediaStru countDown;
    countDown.unpack(empty);
    EXPECT_EQ(countDown._iWidth, 0);
    EXPECT_FALSE(countDown._bSecShow);
    EXPECT_TRUE(countDown._prefixStr.isEmpty());
    EXPECT_EQ(countDown._color, QColor(0, 0, 0, 255));
    EXPECT_FALSE(countDown._strTargetDate.isValid());
    EXPECT_TRUE(countDown.name.isEmpty());
    EXPECT_EQ(countDown.font, QFont()) << "no font bytes give Qt's default font";

    st_ClockMediaStru clock;
    clock.unpack(empty);
    EXPECT_FALSE(clock._timeDiff.isValid());
    EXPECT_FALSE(clock._bAdvance);

    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.unpack(empty);
    EXPECT_EQ(look.state, 0);
    EXPECT_EQ(look.hourHandColor, QColor(0, 0, 0, 255));
}

// The records whose missing keys take a new record's values, whatever the record held; the screen
// capture's region of a pack written before the region became its text; a play list's entries,
// one child each, in order
TEST(SettingRecords, MissingKeysOfTheRecordsThatFallBackToANewRecord)
{
    const ZDataPack empty;
    st_SubtitleMediaStru subtitle;
    subtitle.text = QStringLiteral("edited");
    subtitle.foldSize = 3;
    subtitle.frontColor = Qt::red;
    subtitle.font.setPointSize(12);
    subtitle.unpack(empty);
    const st_SubtitleMediaStru fresh;
    EXPECT_EQ(subtitle.text, fresh.text);
    EXPECT_EQ(subtitle.foldSize, 8192);
    EXPECT_EQ(subtitle.frontColor, fresh.frontColor);
    EXPECT_EQ(subtitle.font.pointSize(), 40);

    st_SOFramesMediaStru frames;
    frames._iFps = 60;
    frames.unpack(empty);
    EXPECT_EQ(frames._iFps, 25);

    const struct
    {
        const char *name;
        QVariant region;
        QVariant older;
        QRect read;
    } regions[] = {{"the text", QStringLiteral("5,6,15,26"), QVariant(), QRect(5, 6, 10, 20)},
                   {"the older rectangle", QVariant(), QRect(1, 2, 3, 4), QRect(1, 2, 3, 4)},
                   {"the text over the rectangle", QStringLiteral("5,6,15,26"), QRect(1, 2, 3, 4), QRect(5, 6, 10, 20)},
                   {"neither", QVariant(), QVariant(), QRect()}};
    for (const auto &c : regions) {
        SCOPED_TRACE(c.name);
        ZDataPack pack;
        if (c.region.isValid())
            pack.setValue(QStringLiteral("capatureRegion"), c.region);
        if (c.older.isValid())
            pack.setValue(QStringLiteral("captureRect"), c.older);
        st_ScreenShotMediaStru capture;
        capture.unpack(pack);
        EXPECT_EQ(capture.captureRect, c.read);
    }

    st_PlayListParam list;
    list.matchingSystemTime = true;
    for (int i = 1; i <= 3; ++i) {
        st_PlayListParam::_PlayItemInfo entry;
        entry.resourceid = QStringLiteral("{entry-%1}").arg(i);
        entry.times = i;
        list.file.append(entry);
    }
    ZDataPack listPack;
    list.pack(listPack);
    ASSERT_EQ(listPack.childCount(), 3);
    st_PlayListParam listBack;
    listBack.unpack(listPack);
    EXPECT_TRUE(listBack.matchingSystemTime);
    ASSERT_EQ(listBack.file.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(listBack.file.at(i).times, i + 1);
    listBack.unpack(empty);
    EXPECT_TRUE(listBack.file.isEmpty());
    EXPECT_FALSE(listBack.matchingSystemTime);
}

TEST(SettingRecords, ColourAndFontTexts)
{
    struct Case
    {
        QString text;
        QColor colour;
    };
    const QList<Case> cases = {
        {"1,2,3", QColor(0, 0, 0, 255)},   {"0,0,0,0", QColor(0, 0, 0, 0)},
        {"9,8,7,6,5", QColor(9, 8, 7, 6)}, {"", QColor(0, 0, 0, 255)},
    };
    for (const Case &c : cases) {
        ZDataPack pack;
        pack.setValue(QStringLiteral("_color"), c.text);
        EXPECT_EQ(ZRecordValues(pack).color("_color"), c.colour) << c.text.toStdString();
    }
    EXPECT_EQ(ZRecordValues::colorText(QColor()), QStringLiteral("0,0,0,255"));
    EXPECT_EQ(ZRecordValues::colorText(QColor(255, 255, 255)), QStringLiteral("255,255,255,255"));

    ZDataPack pack;
    pack.setValue(QStringLiteral("font"), QStringLiteral("AAAA"));
    EXPECT_EQ(ZRecordValues(pack).font("font"), QFont()) << "an unreadable font is Qt's default";
    const QFont font(QStringLiteral("Arial"), 12);
    pack.setValue(QStringLiteral("font"), ZRecordValues::fontText(font));
    EXPECT_EQ(ZRecordValues(pack).font("font"), font);

    // The text is the Base64 of the font streamed at the Qt 5.12 stream version
    QByteArray streamed;
    QDataStream out(&streamed, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << font;
    EXPECT_EQ(ZRecordValues::fontText(font), QString::fromLatin1(streamed.toBase64()));
}

} // namespace
