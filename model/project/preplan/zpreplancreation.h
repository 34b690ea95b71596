#pragma once

#include <QList>
#include <QString>

#include "base/core/zglobal.h"

class QPixmap;
class ZDataPack;
class ZMediaGroup;
class ZPrePlanMediaItem;
class ZProgramItem;
class ZStageItem;
struct st_PreplanMediaStru;

// The ways pre-plans come into being. Main thread.

// The item of a stored record at the index of the group (not announced): keys, used and current
// marks, cut lengths and time code, the clone link of "cloneFrom" and, in an open project, a free
// main-KV key for a main or picture KV without source. Not registered with the media manager.
ZV_EXPORT ZPrePlanMediaItem *createPrePlanMediaItem(ZMediaGroup *group, const st_PreplanMediaStru &record, int index);

// A main KV storing the programs merged into one; a free main-KV key for create types 1 and 2.
ZV_EXPORT ZPrePlanMediaItem *createMainKvPrePlan(const QString &guid, const QList<ZProgramItem *> &programs,
                                                 const QString &name, ZMediaGroup *group, int createType);

// A pre-plan storing copies of the program packs, cut lengths of "SwitchEffLen"; made as the
// pre-plan command makes it (throughCommand) or by the media manager. Null when none came.
ZV_EXPORT ZPrePlanMediaItem *createPrePlan(const QString &guid, const QList<ZDataPack> &programs, const QString &name,
                                           int dataType, int createType, ZMediaGroup *group, bool throughCommand);

// A pre-plan storing the program with fresh layer and file GUIDs; null without program.
ZV_EXPORT ZPrePlanMediaItem *createPrePlanFromProgram(ZProgramItem *program, const QString &name, ZMediaGroup *group,
                                                      int dataType, int createType);

// What the stage shows as one merged program; in picture mode (create type 2) playing media are
// replaced by stills, clones of one file sharing one. A new GUID when the given one is empty.
// Null without stage.
ZV_EXPORT ZPrePlanMediaItem *createPrePlanFromStage(ZStageItem *stage, const QString &name, ZMediaGroup *group,
                                                    int dataType, int createType, int openMode,
                                                    const QString &guid = QString());

// What the stage shows merged into one program pack named after the pre-plan, its "from" the
// pre-plan's GUID, with fresh layer and file GUIDs (clones keep one shared new clone id); in
// picture mode (create type 2) playing media are replaced by stills. A null pack when the stage
// shows no program.
ZV_EXPORT ZDataPack stageProgramPack(ZStageItem *stage, const QString &name, const QString &preplanGuid, int dataType,
                                     int createType);

// A name no pre-plan of the library (outside the temporary library) carries: for kind 0 the wanted
// name when free, else "预案" (or "主KV") and the smallest free number; for other kinds "主KV",
// "节目" (kind 1) or "子节目" and the smallest free number.
ZV_EXPORT QString uniquePrePlanName(int kind, bool mainKv, const QString &wanted);

// A 320 × 240 still of the output stage when "RealMode" is on, else of the pre-edit stage, made
// through "__prepan.jpg" in the project folder (removed afterwards). Null without an open project
// or when the stage gives no still.
ZV_EXPORT QPixmap takeStageThumbnail();
