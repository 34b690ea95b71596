#pragma once

#include <QString>

#include "zglobal.h"

class ZMediaGroup;
class ZPrePlanMediaItem;
class ZStageItem;

// Stores what the stage shows as a new pre-plan in the group: the stage's first program with fresh
// layer and file GUIDs (clone ids kept together), named after the pre-plan and opened from it, cut
// lengths of "SwitchEffLen". The kind is the pre-plan's data type. A new GUID when the given one
// is empty. Null without a stage or when the GUID is in use. Main thread.
ZV_EXPORT ZPrePlanMediaItem *createPrePlanFromStage(ZStageItem *stage, const QString &name, ZMediaGroup *group,
                                                    int kind, int pictureOption, int openMode,
                                                    const QString &guid = QString());

// A name no pre-plan of the library (outside the temporary library) carries: for kind 0 the wanted
// name when free, else "预案" (or "主KV" for the main key picture) and the smallest free number; for
// other kinds "主KV", "节目" (kind 1) or "子节目" and the smallest free number.
ZV_EXPORT QString uniquePrePlanName(int kind, bool mainKv, const QString &wanted);
