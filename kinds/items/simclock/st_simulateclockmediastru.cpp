#include "kinds/items/simclock/st_simulateclockmediastru.h"

#include <QCoreApplication>

#include "base/core/zdatapack.h"
#include "model/media/zrecordvalues.h"

st_SimulateClockMediaStru::_SimulateClockInfo::_SimulateClockInfo()
    : font(QCoreApplication::translate("st_SimulateClockMediaStru", "微软雅黑"), 40),
      fixedText(QCoreApplication::translate("st_SimulateClockMediaStru", "北京"))
{
}

void st_SimulateClockMediaStru::_SimulateClockInfo::pack(ZDataPack &target) const
{
    target.setValue(QStringLiteral("font"), ZRecordValues::fontText(font));
    target.setValue(QStringLiteral("hourHandColor"), ZRecordValues::colorText(hourHandColor));
    target.setValue(QStringLiteral("minuteHandColor"), ZRecordValues::colorText(minuteHandColor));
    target.setValue(QStringLiteral("secondHandColor"), ZRecordValues::colorText(secondHandColor));
    target.setValue(QStringLiteral("secondPointColor"), ZRecordValues::colorText(secondPointColor));
    target.setValue(QStringLiteral("minutePointColor"), ZRecordValues::colorText(minutePointColor));
    target.setValue(QStringLiteral("fixedText"), fixedText);
    target.setValue(QStringLiteral("backColor"), ZRecordValues::colorText(backColor));
    target.setValue(QStringLiteral("fontColor"), ZRecordValues::colorText(fontColor));
    target.setValue(QStringLiteral("state"), QString::number(state));
}

void st_SimulateClockMediaStru::_SimulateClockInfo::unpack(const ZDataPack &source)
{
    const ZRecordValues in(source);
    font = in.font("font");
    hourHandColor = in.color("hourHandColor");
    minuteHandColor = in.color("minuteHandColor");
    secondHandColor = in.color("secondHandColor");
    secondPointColor = in.color("secondPointColor");
    minutePointColor = in.color("minutePointColor");
    fixedText = in.text("fixedText");
    backColor = in.color("backColor");
    fontColor = in.color("fontColor");
    state = in.integer("state");
}
