#include "model/project/schedule/st_scheduledtaskrowstru.h"

st_ScheduledTaskRowStru::st_ScheduledTaskRowStru()
    : weekdayNames{tr("星期一 "), tr("星期二 "), tr("星期三 "), tr("星期四 "), tr("星期五 "), tr("星期六 "), tr("星期日 ")}
{
}

void st_ScheduledTaskRowStru::fromTask(const st_ScheduledTaskStru &source)
{
    task = source;
    content = source.content;
    name = source.name;
    time = source.execTime.time().toString(QStringLiteral("HH:mm:ss"));
    startDate = source.startDate.toString(QStringLiteral("yyyy-MM-dd"));
    endDate = source.endDate.toString(QStringLiteral("yyyy-MM-dd"));
    weekdayText.clear();
    for (int i = 0; i < 7; ++i) {
        if (source.weekdays[size_t(i)])
            weekdayText += weekdayNames.at(i);
    }
    resourceId = source.resourceId;
    dateLimit = source.dateLimit;
    weekLimit = source.weekLimit;
}

bool st_ScheduledTaskRowStru::sameAs(const st_ScheduledTaskRowStru &other) const
{
    return time == other.time && name == other.name && startDate == other.startDate && endDate == other.endDate;
}
