#include "kinds/items/simclock/st_simulateclockmediastru.h"

#include <QCoreApplication>

#include "base/core/zdatapack.h"

st_SimulateClockMediaStru::_SimulateClockInfo::_SimulateClockInfo()
    : font(QCoreApplication::translate("st_SimulateClockMediaStru", "微软雅黑"), 40),
      fixedText(QCoreApplication::translate("st_SimulateClockMediaStru", "北京"))
{
}

QVariant st_SimulateClockMediaStru::_SimulateClockInfo::stateText(const int &state)
{
    return QString::number(state);
}

int st_SimulateClockMediaStru::_SimulateClockInfo::stateIn(const ZDataPack &pack, const QString &key)
{
    return pack.value(key).toInt();
}

void st_SimulateClockMediaStru::_SimulateClockInfo::pack(ZDataPack &target) const
{
    ZRecordFields::pack(target, *this);
}

void st_SimulateClockMediaStru::_SimulateClockInfo::unpack(const ZDataPack &source)
{
    ZRecordFields::unpack(source, *this);
}
