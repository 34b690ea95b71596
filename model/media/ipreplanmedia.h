#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

class ZMediaGroup;
class ZMediaItemBase;
class ZPrePlanMediaItem;
class ZProgramItem;
struct st_PreplanMediaStru;

// What the library and the programs ask of a pre-plan item; ZPrePlanMediaItem (model/project/preplan)
// implements it and they find it with dynamic_cast. Main thread.
class ZV_EXPORT IPrePlanMedia
{
public:
    virtual ~IPrePlanMedia() = default;

    // The item as the library's item.
    virtual ZMediaItemBase *asMediaItem() = 0;
    // The item as the pre-plan class, for callers above that know it.
    virtual ZPrePlanMediaItem *asPrePlanItem() = 0;
    // The pre-plan's own record (never null).
    virtual st_PreplanMediaStru *preplanRecord() = 0;
    virtual const st_PreplanMediaStru *preplanRecord() const = 0;
    // E_PreplanDataType; 1 replaces every program of a stage.
    virtual int dataType() const = 0;
    virtual void setDataType(int type) = 0;
    // The main-KV key slot bound, -1 for none.
    virtual int kvShortcut() const = 0;
    // Marks the pre-plan used (usedChanged only on a change).
    virtual void setUsed(bool used) = 0;
    // Records a program opened from the pre-plan once.
    virtual void recordProgram(ZProgramItem *program) = 0;
    // The open programs, then (withClones) each clone's own open programs.
    virtual QList<ZProgramItem *> programs(bool withClones = false) const = 0;
    // Detaches the stored program packs from anyone bound to them.
    virtual void rebuildPacks() = 0;
    // "playtime" (the item's duration) and "name" of the stored files of a media item follow it.
    virtual void updatePlayTimeOf(ZMediaItemBase *item) = 0;
    virtual void updateNameOf(ZMediaItemBase *item) = 0;
    // A copy in the group or, without group, a linked clone in the temporary library, made under
    // the map's GUIDs; null when none came back.
    virtual IPrePlanMedia *cloneInto(const QMap<QString, QString> &guidMap, ZMediaGroup *group = nullptr) = 0;
    // The direct source, or with first the chain's root; null for a pre-plan that is no clone.
    virtual IPrePlanMedia *cloneSource(bool first = false) const = 0;
    // Relinks the pre-plan to the source (null: no clone); false for a source that is the
    // pre-plan itself or one of its clones.
    virtual bool relinkCloneSource(IPrePlanMedia *source) = 0;
    // The clones linked to this pre-plan (those still alive), in the order they were linked.
    virtual QList<IPrePlanMedia *> linkedClones() const = 0;
};

// What the library asks of the pre-plan folder above it: model/project/preplan implements it and
// installs it at start-up; until then every method does nothing. Main thread.
class ZV_EXPORT IPrePlanLibrary
{
public:
    virtual ~IPrePlanLibrary() = default;

    // A pre-plan item of the record in the group at the index, not yet registered with the
    // library; null here.
    virtual ZMediaItemBase *makePrePlan(ZMediaGroup *group, const st_PreplanMediaStru &record, int index);
    // Lets the application key of a pre-plan shortcut go; nothing here.
    virtual void unregisterShortcut(const QString &key);
    // Drops the pre-plan cache's work and holds and waits up to waitMs for its drop to end;
    // nothing here.
    virtual void clearCache(int waitMs);
    // A program pack (program, its layers) for a stored program of a new pre-plan; a null pack
    // here.
    virtual ZDataPack makeProgramPack(const QString &guid, const QString &name, const QStringList &layerGuids);
};

// The installed pre-plan folder; never null.
ZV_EXPORT IPrePlanLibrary *prePlanLibrary();
// Takes the object over (null uninstalls).
ZV_EXPORT void installPrePlanLibrary(IPrePlanLibrary *library);
