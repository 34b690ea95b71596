#pragma once

#include <QList>
#include <QString>

#include "model/project/timecode/timecodepreplan.h"

// A named time-code sequence of pre-plans.
struct ZV_EXPORT TimeCodePreplansOrder__
{
    // Node "PrePlansOrder" with "name", "guid" and one "PrePlan" child per entry.
    virtual void kpack(ZDataPack pack) const;
    // Needs the node name "PrePlansOrder"; appends one entry per child.
    virtual void kunpack(const ZDataPack &pack);
    // Stable sort by moment key; unset moments last.
    void sortByMoment();

    QString name;
    QString guid;
    QList<TimeCodePreplan__> preplans;
};
