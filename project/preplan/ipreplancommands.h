#pragma once

#include <QString>

#include "zcommandbase.h"
#include "zdatapack.h"
#include "zglobal.h"

class ZPrePlanMediaItem;

// Makes the commands that the pre-plan items run on themselves. The command classes live above
// the project; the commands layer implements this maker and installs it when the library loads.
// Until one is installed every method answers null, which ZCMD::executeCommand ignores. Main thread.
class ZV_EXPORT IPrePlanCommands
{
public:
    virtual ~IPrePlanCommands();

    // Runs AddPreplanEx: a pre-plan item of the record pack at the index of the group (-1: at the
    // end); the item it made, null when none.
    virtual ZPrePlanMediaItem *addPrePlan(const QString &groupGuid, const ZDataPack &record, int index);
    // Sets a pre-plan's cut-in and cut-out durations (ms).
    virtual ZCMD::ZCommandPtr modifyEffectTimes(const QString &preplanGuid, qint64 inDuration, qint64 outDuration);
    // Overwrites a pre-plan's stored programs and how it was made.
    virtual ZCMD::ZCommandPtr updatePrePlan(const QString &preplanGuid, int createType, const ZDataPack &programs);
};

// The installed maker; never null.
ZV_EXPORT IPrePlanCommands *prePlanCommands();
// Takes the maker over (null goes back to the one that makes nothing).
ZV_EXPORT void installPrePlanCommands(IPrePlanCommands *commands);
