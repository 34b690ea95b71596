#pragma once

#include <QString>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

class ZPrePlanMediaItem;
class ZPreplanInvoker;
class ZProgramItem;
class ZStageItem;

// The pre-plans' operator flows: each makes its command and runs it at once. The pre-plan model
// asks for them through the invoker's requests, which connectInvoker ties to them.
namespace ZPrePlanFlows {

// AddPreplanEx of the record pack at the index of the group (-1: at the end); the item it made,
// null when none.
ZV_EXPORT ZPrePlanMediaItem *addPrePlan(const QString &groupGuid, const ZDataPack &record, int index);
// ModifyPrePlanEffTime: the pre-plan's cut-in and cut-out durations (ms).
ZV_EXPORT void setEffectTimes(const QString &preplanGuid, qint64 inDuration, qint64 outDuration);
// Stores the program as the pre-plan's only program (fresh layer and file GUIDs) through
// UpdatePrePlan with the creation type; nothing without a pre-plan or program.
ZV_EXPORT void replacePrograms(ZPrePlanMediaItem *preplan, ZProgramItem *program, int createType);
// Stores the program (fresh layer and file GUIDs) as the pre-plan's stored program at the index,
// or appends it at the index just past the last, through UpdatePrePlan; false without a pre-plan
// or program, or for an index outside that range.
ZV_EXPORT bool saveProgram(ZPrePlanMediaItem *preplan, ZProgramItem *program, int index);
// Opens the pre-plan on the stage through the pre-plan task queue, with the GUID map of its stored
// programs (the drivers' and panels' call; the pre-plan model asks for the same through the
// invoker); nothing without a pre-plan or stage.
ZV_EXPORT void openPrePlan(ZPrePlanMediaItem *preplan, ZStageItem *stage, int transition, bool localOnly);
// Ties the invoker's requests to these flows and to the pre-plan calls and seeks of the
// user-operation layer (ZUserCallerImpl), directly: each has run when its emit returns.
ZV_EXPORT void connectInvoker(ZPreplanInvoker *invoker);

} // namespace ZPrePlanFlows
