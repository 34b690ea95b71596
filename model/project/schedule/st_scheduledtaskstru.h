#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

// One scheduled command: open a pre-plan at a time of day, optionally within dates and on weekdays.
struct st_ScheduledTaskStru
{
    QString name;
    QString content;
    // Only the time of day counts.
    QDateTime execTime;
    // GUID of the pre-plan to open.
    QString resourceId;
    bool dateLimit = false;
    bool weekLimit = false;
    QDate startDate;
    QDate endDate;
    // Index 0 Monday ... 6 Sunday.
    std::array<bool, 7> weekdays{};
};
