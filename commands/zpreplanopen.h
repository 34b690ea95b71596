#pragma once

#include "zglobal.h"

class ZMediaItemBase;
class ZPrePlanMediaItem;
class ZStageItem;

// Opens a pre-plan on a stage as the user does: through the user-operation layer's pre-plan task
// queue, under a new program GUID; the programs take the invoke mode and play when play is set
// (never on a pre-edit stage). False without a pre-plan or stage; the opening itself runs later.
// Main thread.
ZV_EXPORT bool openPrePlanOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage, int invokeMode, bool play);

// The media library entry that follows the first pre-plan of the pre-plan's clone chain in that
// pre-plan's group (its parent object); null when there is none.
ZV_EXPORT ZMediaItemBase *rootPrePlanEntry(ZPrePlanMediaItem *preplan);
