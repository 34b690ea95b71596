#include "kinds/items/countdown/st_countdownmediastru.h"

#include <QCoreApplication>
#include <QDate>

#include "base/core/zdatapack.h"

st_CountDownMediaStru::st_CountDownMediaStru()
    : _prefixStr(QCoreApplication::translate("st_CountDownMediaStru", "倒计时")),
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
    ZRecordFields::pack(target, *this);
}

void st_CountDownMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    ZRecordFields::unpack(source, *this);
}
