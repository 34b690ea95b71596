#include "kinds/items/clock/st_clockmediastru.h"

#include <QCoreApplication>

#include "base/core/zdatapack.h"

st_ClockMediaStru::st_ClockMediaStru()
    : _fmtOfDate(QStringLiteral("yyyy") + QCoreApplication::translate("st_ClockMediaStru", "年") + QStringLiteral("MM") +
                 QCoreApplication::translate("st_ClockMediaStru", "月") + QStringLiteral("dd") +
                 QCoreApplication::translate("st_ClockMediaStru", "日"))
{
}

void st_ClockMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    ZRecordFields::pack(target, *this);
}

void st_ClockMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    ZRecordFields::unpack(source, *this);
}
