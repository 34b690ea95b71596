#include "model/project/timecode/timecodepreplan.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zorvanecategory.h"
#include "base/core/zsafeobjectregistry.h"

void TimeCodePreplan__::kpack(ZDataPack pack) const
{
    pack.setName(QStringLiteral("PrePlan"));
    pack.setValue(QStringLiteral("resourceid"), resourceId);
    pack.setValue(QStringLiteral("moment"), momentString());
}

void TimeCodePreplan__::kunpack(const ZDataPack &pack)
{
    if (pack.name() != QLatin1String("PrePlan")) {
        qCDebug(zorvaneCategory()).noquote().nospace() << "TimeCodePreplan__::kunpack -> invalid xml node: " << pack.name();
        return;
    }
    resourceId = pack.value(QStringLiteral("resourceid")).toString();
    name = titleOf(resourceId);
    unmomentString(pack.value(QStringLiteral("moment")).toString());
}

QString TimeCodePreplan__::titleOf(const QString &guid)
{
    auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    ZMediaGroup *group = item ? item->parentGroup() : nullptr;
    if (!group)
        return QCoreApplication::translate("TimeCodePreplan__", "未知预案名");
    return QStringLiteral("[") + group->name() + QStringLiteral("]") + item->name();
}

bool TimeCodePreplan__::isMomentValid() const
{
    return hour < 24 && minute < 60 && second < 60 && millisecond < 1000;
}

QString TimeCodePreplan__::momentString() const
{
    if (!isMomentValid())
        return QStringLiteral("--:--:--:---");
    return QStringLiteral("%1:%2:%3:%4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'))
        .arg(millisecond, 3, 10, QLatin1Char('0'));
}

void TimeCodePreplan__::unmomentString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 4) {
        qCDebug(zorvaneCategory()).noquote().nospace() << "TimeCodePreplan__::unmomentString -> invalid moment string: "
                                                        << text;
        hour = minute = second = 255;
        millisecond = 65535;
        return;
    }
    bool ok = false;
    ushort value = parts.at(0).toUShort(&ok);
    hour = ok ? quint8(value) : 255;
    value = parts.at(1).toUShort(&ok);
    minute = ok ? quint8(value) : 255;
    value = parts.at(2).toUShort(&ok);
    second = ok ? quint8(value) : 255;
    value = parts.at(3).toUShort(&ok);
    millisecond = ok ? value : 65535;
}

quint32 TimeCodePreplan__::momentKey() const
{
    return ((quint32(hour) * 60u + minute) * 60u + second) * 1000u + millisecond;
}
