#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "base/core/zglobal.h"
#include "model/show/zprogrammanager.h"

class IZorvaneMedia;
class ZDataPack;
class ZMediaItemBase;
class ZProgramFileItemBase;

// The operator flows of the show's program set: restoring the programs of an opened or received
// project, the pre-edit output and replacing media and file items. Each runs its commands through
// the command manager, so that they reach the other hosts and the undo stack. Main thread.
namespace ZProgramFlows {

// Answers the requests of every program manager made from now on with these flows; the library
// calls it when it loads.
ZV_EXPORT void installProgramFlows();
// Connects one manager's requests to these flows (done for every manager made after the install).
ZV_EXPORT void connectManager(ZProgramManager *manager);

// Program set restore.
// Restores the saved programs onto their stages; with resume set (a project received from the
// group) also plays, pauses and positions them as they were.
ZV_EXPORT void loadPrograms(const ZDataPack &pack, bool resume);
// Plays or pauses every file item with an entry and seeks it to its position plus the time
// elapsed since the start (milliseconds of ZProgramManager::millisecondTimer) plus one second; a
// document goes back to its page.
ZV_EXPORT void resumeFiles(const ZProgramManager::PositionMap &positions, const ZProgramManager::PageMap &pages,
                           qint64 start);
// Opens the default pre-plans on the real and pre-edit stages that hold no program; false (at
// once, with a log line) when one was due but could not be opened, as without a program container.
ZV_EXPORT bool openDefaultPreplans();
// The two halves of applying a project received again from the group: before and after the
// media library reads the received pre-plans.
ZV_EXPORT void reconcileStages(const ZDataPack &project);
ZV_EXPORT void reapplyStagePrograms(const ZDataPack &project);

// Pre-edit output.
// Puts the pre-edit stage's programs on the output as copies from their pre-plans, cut with the
// pre-plans' durations.
ZV_EXPORT void outputPreedit();
// The same with a fade of fadeMs (mode 2) or a straight cut (mode 1); other modes take the
// pre-plans' durations.
ZV_EXPORT void outputPreedit(int fadeMs, int mode);

// Media and file replacement.
// Replaces the old media by the new one in the programs of the real and pre-edit stages: one
// queued batch replacement per engine object of the old media. The map names the GUIDs that
// replacements of given file items must bear.
ZV_EXPORT void replaceMedia(ZMediaItemBase *oldMedia, ZMediaItemBase *newMedia, const QMap<QString, QString> &guidMap,
                            bool close);
// Replaces the file items (with their clones when withClones is set or Alt is held) in one
// batch; the replacements play on as the replaced items did.
ZV_EXPORT void batchReplace(const QMap<QString, QString> &guidMap, const QList<ZProgramFileItemBase *> &files,
                            ZMediaItemBase *newMedia, int value, bool withClones);
// Replaces a file item (and its clones while Alt is held) by the new media; true when at least one
// item was replaced, false when none was (no file or media, or every replacement refused).
ZV_EXPORT bool replaceFileItem(ZProgramFileItemBase *file, ZMediaItemBase *newMedia, int value);
// One replacement under the GUID, sharing the engine object when one is given; the new file
// item, or null when no switch is allowed, the item has gone or none was made.
ZV_EXPORT ZProgramFileItemBase *replaceOneFile(ZProgramFileItemBase *file, ZMediaItemBase *newMedia, int value,
                                               const QString &newGuid, IZorvaneMedia *core, bool flag, bool several);

} // namespace ZProgramFlows
