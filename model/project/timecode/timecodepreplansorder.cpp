#include "model/project/timecode/timecodepreplansorder.h"

#include <QDebug>
#include <algorithm>

#include "base/core/zorvanecategory.h"

void TimeCodePreplansOrder__::kpack(ZDataPack pack) const
{
    pack.setName(QStringLiteral("PrePlansOrder"));
    pack.setValue(QStringLiteral("name"), name);
    pack.setValue(QStringLiteral("guid"), guid);
    for (const TimeCodePreplan__ &entry : preplans) {
        ZDataPack child;
        entry.kpack(child);
        pack.appendChild(child);
    }
}

void TimeCodePreplansOrder__::kunpack(const ZDataPack &pack)
{
    if (pack.name() != QLatin1String("PrePlansOrder")) {
        qCDebug(zorvaneCategory()).noquote().nospace() << "TimeCodePreplansOrder__::kunpack -> invalid xml node: "
                                                        << pack.name();
        return;
    }
    name = pack.value(QStringLiteral("name")).toString();
    guid = pack.value(QStringLiteral("guid")).toString();
    for (const ZDataPack &child : pack.children()) {
        TimeCodePreplan__ entry;
        entry.kunpack(child);
        preplans.append(entry);
    }
}

void TimeCodePreplansOrder__::sortByMoment()
{
    std::stable_sort(preplans.begin(), preplans.end(), [](const TimeCodePreplan__ &a, const TimeCodePreplan__ &b) {
        return a.momentKey() < b.momentKey();
    });
}
