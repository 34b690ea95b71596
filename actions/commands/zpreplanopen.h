#pragma once

#include "base/core/zglobal.h"

class ZMediaItemBase;
class ZPrePlanMediaItem;
class ZStageItem;

// Opens a pre-plan on a stage as the user does: through the user-operation layer's pre-plan task
// queue, under a new program GUID; the programs take the invoke mode and play when play is set
// (never on a pre-edit stage). False without a pre-plan or stage; the opening itself runs later.
// Main thread.
ZV_EXPORT bool openPrePlanOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage, int invokeMode, bool play);

// Opens a pre-plan on a stage at once through the pre-plan opening command, under a new program
// GUID, outside the user layer's task queue: the program takes this host's invoke mode and plays
// when play is set. For the engine's own follow-ups (a file's end, a tile's sub-program) that need
// the programs at once; an operator's call goes through ZPrePlanMediaItem::openPrePlanOnStage.
// False when nothing was opened. Main thread.
ZV_EXPORT bool openPrePlanAtOnce(ZPrePlanMediaItem *preplan, ZStageItem *stage, int invokeMode, bool play);

// The media library entry that follows the first pre-plan of the pre-plan's clone chain in that
// pre-plan's group (its parent object); null when there is none.
ZV_EXPORT ZMediaItemBase *rootPrePlanEntry(ZPrePlanMediaItem *preplan);
