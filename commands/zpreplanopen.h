#pragma once

#include "zglobal.h"

class ZMediaItemBase;
class ZPrePlanMediaItem;
class ZStageItem;

// Opens a pre-plan on a stage through the pre-plan opening command, as the user would, under a new
// program GUID; the program takes the invoke mode and plays when play is set. False when nothing
// was opened. Main thread.
ZV_EXPORT bool openPrePlanOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage, int invokeMode, bool play);

// The media library entry that follows the first pre-plan of the pre-plan's clone chain in that
// pre-plan's group (its parent object); null when there is none.
ZV_EXPORT ZMediaItemBase *rootPrePlanEntry(ZPrePlanMediaItem *preplan);
