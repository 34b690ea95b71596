#include "kinds/items/clock/st_clockmediastru.h"

#include <QCoreApplication>

#include "base/core/zdatapack.h"
#include "model/media/zrecordvalues.h"

st_ClockMediaStru::st_ClockMediaStru()
    : _fmtOfDate(QStringLiteral("yyyy") + QCoreApplication::translate("st_ClockMediaStru", "年") + QStringLiteral("MM") +
                 QCoreApplication::translate("st_ClockMediaStru", "月") + QStringLiteral("dd") +
                 QCoreApplication::translate("st_ClockMediaStru", "日"))
{
}

void st_ClockMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    ZDataPack::ValueMap values;
    values.insert(QStringLiteral("_bDate"), _bDate);
    values.insert(QStringLiteral("_bTime"), _bTime);
    values.insert(QStringLiteral("_bLunarDate"), _bLunarDate);
    values.insert(QStringLiteral("_bWeek"), _bWeek);
    values.insert(QStringLiteral("_bHalfDay"), _bHalfDay);
    values.insert(QStringLiteral("_fmtOfDate"), _fmtOfDate);
    values.insert(QStringLiteral("_fmtOfTime"), _fmtOfTime);
    values.insert(QStringLiteral("_prefixStr"), _prefixStr);
    ZRecordValues::appendLook(values, font, _color, _bkgColor, _iWidth, _iHeight, _bMultiLine);
    values.insert(QStringLiteral("_iDayDiff"), _iDayDiff);
    values.insert(QStringLiteral("_timeDiff"), ZRecordValues::timeText(_timeDiff));
    values.insert(QStringLiteral("_bAdvance"), _bAdvance);
    target.setValues(values);
}

void st_ClockMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    const ZRecordValues in(source);
    _bDate = in.flag("_bDate");
    _bTime = in.flag("_bTime");
    _bLunarDate = in.flag("_bLunarDate");
    _bWeek = in.flag("_bWeek");
    _bHalfDay = in.flag("_bHalfDay");
    _fmtOfDate = in.text("_fmtOfDate");
    _fmtOfTime = in.text("_fmtOfTime");
    _prefixStr = in.text("_prefixStr");
    in.readLook(font, _color, _bkgColor, _iWidth, _iHeight, _bMultiLine);
    _iDayDiff = in.integer("_iDayDiff");
    _timeDiff = in.time("_timeDiff");
    _bAdvance = in.flag("_bAdvance");
}
