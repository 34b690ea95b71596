#pragma once

#include <QCoreApplication>
#include <QStringList>

#include "model/project/schedule/st_scheduledtaskstru.h"
#include "base/core/zglobal.h"

// One row of the task list: the display texts of a task and the task itself.
struct ZV_EXPORT st_ScheduledTaskRowStru
{
    Q_DECLARE_TR_FUNCTIONS(st_ScheduledTaskRowStru)

public:
    st_ScheduledTaskRowStru();

    // Fills every display text from the task and keeps a copy of it.
    void fromTask(const st_ScheduledTaskStru &source);
    // Same time, name, start and end date texts.
    bool sameAs(const st_ScheduledTaskRowStru &other) const;

    QString content;
    QString name;
    QString time;
    QString startDate;
    QString endDate;
    QString weekdayText;
    QString resourceId;
    bool dateLimit = false;
    bool weekLimit = false;
    QStringList weekdayNames;
    st_ScheduledTaskStru task;
};
