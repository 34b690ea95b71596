#include "kinds/items/countdown/st_countdownmediastru.h"

#include <QCoreApplication>
#include <QDate>

#include "base/core/zdatapack.h"
#include "model/media/zrecordvalues.h"

st_CountDownMediaStru::st_CountDownMediaStru()
    : name(QCoreApplication::translate("st_CountDownMediaStru", "倒计时1")),
      _prefixStr(QCoreApplication::translate("st_CountDownMediaStru", "倒计时")),
      _dayStr(QCoreApplication::translate("st_CountDownMediaStru", "天")),
      _hourStr(QCoreApplication::translate("st_CountDownMediaStru", "小时")),
      _minuStr(QCoreApplication::translate("st_CountDownMediaStru", "分钟")),
      _secStr(QCoreApplication::translate("st_CountDownMediaStru", "秒"))
{
    const int year = QDate::currentDate().year();
    _strBeginDate = QDateTime(QDate(year, 1, 1), QTime(0, 0, 0));
    _strTargetDate = QDateTime(QDate(year + 1, 1, 1), QTime(0, 0, 0));
}

void st_CountDownMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    ZDataPack::ValueMap values;
    values.insert(QStringLiteral("_prefixStr"), _prefixStr);
    ZRecordValues::appendLook(values, font, _color, _bkgColor, _iWidth, _iHeight, _bMultiLine);
    values.insert(QStringLiteral("_bCountDown"), _bCountDown);
    values.insert(QStringLiteral("_strBeginDate"), ZRecordValues::dateTimeText(_strBeginDate));
    values.insert(QStringLiteral("_strTargetDate"), ZRecordValues::dateTimeText(_strTargetDate));
    values.insert(QStringLiteral("_dayStr"), _dayStr);
    values.insert(QStringLiteral("_hourStr"), _hourStr);
    values.insert(QStringLiteral("_minuStr"), _minuStr);
    values.insert(QStringLiteral("_secStr"), _secStr);
    values.insert(QStringLiteral("_modeIndex"), _modeIndex);
    values.insert(QStringLiteral("_bRelative"), _bRelative);
    values.insert(QStringLiteral("_bDayShow"), _bDayShow);
    values.insert(QStringLiteral("_bHourShow"), _bHourShow);
    values.insert(QStringLiteral("_bMinuteShow"), _bMinuteShow);
    values.insert(QStringLiteral("_bSecShow"), _bSecShow);
    values.insert(QStringLiteral("_iNum"), _iNum);
    values.insert(QStringLiteral("_iUnit"), _iUnit);
    values.insert(QStringLiteral("_timingLength"), _timingLength);
    values.insert(QStringLiteral("_endMode"), _endMode);
    target.setValues(values);
}

void st_CountDownMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    const ZRecordValues in(source);
    _prefixStr = in.text("_prefixStr");
    in.readLook(font, _color, _bkgColor, _iWidth, _iHeight, _bMultiLine);
    _bCountDown = in.flag("_bCountDown");
    _strBeginDate = in.dateTime("_strBeginDate");
    _strTargetDate = in.dateTime("_strTargetDate");
    _dayStr = in.text("_dayStr");
    _hourStr = in.text("_hourStr");
    _minuStr = in.text("_minuStr");
    _secStr = in.text("_secStr");
    _modeIndex = in.integer("_modeIndex");
    _bRelative = in.flag("_bRelative");
    _bDayShow = in.flag("_bDayShow");
    _bHourShow = in.flag("_bHourShow");
    _bMinuteShow = in.flag("_bMinuteShow");
    _bSecShow = in.flag("_bSecShow");
    _iNum = in.integer("_iNum");
    _iUnit = in.integer("_iUnit");
    _timingLength = in.integer64("_timingLength");
    _endMode = in.integer("_endMode");
}
