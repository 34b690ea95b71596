#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "model/show/st_programlayerinfostru.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "model/effects/zrendereffectobj.h"

class ZControlItem;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;

// The operator flows of file items, layers, control items and programs: each makes its commands
// and runs them (so they are undoable and forwarded as before). Callers above this layer call
// these; the show's own items announce the same operations on ZShowFlowEvents, which these flows
// handle from start-up on. Main thread.
namespace ZFileFlows {

// Effects of a file item.
// Adds the effect of the type with the values; nothing for a type the catalogue does not name.
ZV_EXPORT void addEffect(ZProgramFileItemBase *file, int type, const QList<QPair<QString, QVariant>> &values);
// Adds a ready "effect" pack; nothing for a type the catalogue does not hold.
ZV_EXPORT void addEffectFromPack(ZProgramFileItemBase *file, const ZDataPack &effect);
// Removes the effect of the type.
ZV_EXPORT void removeEffect(ZProgramFileItemBase *file, int type);
// Switches the effect of the type on or off.
ZV_EXPORT void enableEffect(ZProgramFileItemBase *file, int type, bool enable);
// Switches the line editing of the effect of the type.
ZV_EXPORT void setEffectLineEdit(ZProgramFileItemBase *file, int type, bool lineEdit);
// Changes the effect's parameters (the mask effect takes the file's mask text along).
ZV_EXPORT void modifyEffectParams(ZProgramFileItemBase *file, int type, const RenderEffectParams &params);
// Lets an existing effect take over a pack (mask text for the mask effect).
ZV_EXPORT void modifyEffectPack(ZProgramFileItemBase *file, const QVariant &maskText, const ZDataPack &effect);

// Layers, control items and documents.
// Applies a settings record to a layer.
ZV_EXPORT void changeLayer(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info);
// Removes a control item from its layer.
ZV_EXPORT void removeControl(ZControlItem *control);
// Announces (and forwards) a control item's changed instruction.
ZV_EXPORT void changeControl(ZControlItem *control);
// Turns a document media item to a page counted from 0.
ZV_EXPORT void changeOfficePage(ZMediaItemBase *media, int page);
// A file item's end action "open a pre-plan": opens at once, playing, on the output stage
// (outputSide) or the pre-edit stage, the pre-plan entry that follows the library's current
// pre-plan (followLibrary) or else the pre-plan of the GUID. Nothing when there is none.
ZV_EXPORT void openEndActionPreplan(bool followLibrary, const QString &preplanGuid, bool outputSide);

// Programs.
// Seeks every file item of the program by a step (ms) and waits for the seeks, here and on
// related hosts.
ZV_EXPORT void seekStep(ZProgramItem *program, qint64 step);
// Seeks the program to a position across the host group, keeping playing files playing.
ZV_EXPORT void groupSeek(ZProgramItem *program, qint64 position);
// The program's duration dialog: a duration below the minimum is refused with a tip; Ok runs
// the duration command.
ZV_EXPORT void inputDuration(ZProgramItem *program);

// Engine objects of their own for file items that share one (see ZProgFileCoreReplacer).
// Every candidate file item of the program.
ZV_EXPORT void replaceProgramCores(ZProgramItem *program);
// The file items of the program that hold the engine object of one of the given file items.
ZV_EXPORT void replaceFileCores(const QList<ZProgramFileItemBase *> &files, ZProgramItem *program);

} // namespace ZFileFlows
