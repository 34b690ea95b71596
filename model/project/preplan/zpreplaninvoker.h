#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "base/core/zdatapack.h"
#include "base/core/zinstance.h"

class ZPrePlanMediaItem;
class ZProgramItem;
class ZStageItem;

// Puts a pre-plan's stored programs on a stage: the stage's programs it replaces are marked to go,
// the new ones are made, opened and marked to come; the stage's next switch cuts over. Keeps the
// pre-plan locks that running switches hold, and carries the pre-plans' requests to the operator
// flows. One per process, created on first use. Main thread.
class ZV_EXPORT ZPreplanInvoker : public QObject, public Instance<ZPreplanInvoker>
{
    Q_OBJECT
    friend class Instance<ZPreplanInvoker>;

public:
    ~ZPreplanInvoker() override;

    // Marks the stage's programs of the pre-plan's data type (all of them for data type 1) with
    // switch flag 2, then makes a program of each stored program pack, named after the clone
    // chain's root, with flag 1 and the pre-plan's invoke type, and opens it (a Zeta program on the
    // stage's Zeta counterpart). On an output stage the root's manual cache mark and cache go.
    // The programs opened, in pack order; empty for a gone pre-plan.
    QList<ZProgramItem *> preOpen(ZPrePlanMediaItem *preplan, ZStageItem *stage);

    // The write lock of locked, taken by the caller, is held for the switch that opened opened.
    void holdSwitchLock(ZPrePlanMediaItem *opened, ZPrePlanMediaItem *locked);
    // Releases the lock held for opened, and those of switches whose opened pre-plan is gone.
    // Nothing for a pre-plan no switch holds a lock for.
    void releaseSwitchLock(ZPrePlanMediaItem *opened);
    // Whether a switch holds the pre-plan's lock.
    bool holdsLockOf(const ZPrePlanMediaItem *locked) const;

    // Requests that the operator flows answer (each emits its signal below; the flows connect to
    // them when the invoker is made, see installMadeHook).
    // AddPreplanEx of the record pack at the index of the group (-1: at the end); the item made,
    // null when none (or no flow answered).
    ZPrePlanMediaItem *requestAddPrePlan(const QString &groupGuid, const ZDataPack &record, int index);
    // ModifyPrePlanEffTime: the pre-plan's cut-in and cut-out durations (ms).
    void requestEffectTimes(const QString &preplanGuid, qint64 inDuration, qint64 outDuration);
    // Opens the pre-plan on the stage through the pre-plan task queue of the operator flows.
    void requestOpenPrePlan(const QString &preplanGuid, const QString &stageGuid, int transition, bool localOnly,
                            int invokeType = -1);
    // The same under the caller's new GUID, then the current time-code pre-plan follows.
    void requestOpenTimeCodePreplan(const QString &preplanGuid, const QString &newGuid, const QString &stageGuid,
                                    int transition);
    // The opened pre-plan's programs are sought to the position (ms).
    void requestPreplanSeek(const QString &preplanGuid, qint64 position);
    // GroupSeek of the program's side (output or pre-edit) to the position (ms).
    void requestGroupSeek(const QString &programGuid, qint64 position);

    // Called with every invoker as it is made; the operator flows install it when the library
    // loads and connect the invoker's requests there.
    using MadeHook = void (*)(ZPreplanInvoker *invoker);
    static void installMadeHook(MadeHook hook);

signals:
    // Connected directly: each has run when its emit returns; made receives the item made.
    void addPrePlanRequested(const QString &groupGuid, const ZDataPack &record, int index,
                             ZPrePlanMediaItem **made);
    void effectTimesRequested(const QString &preplanGuid, qint64 inDuration, qint64 outDuration);
    void openPrePlanRequested(const QString &preplanGuid, const QString &stageGuid, int transition, bool localOnly,
                              int invokeType);
    void openTimeCodePreplanRequested(const QString &preplanGuid, const QString &newGuid, const QString &stageGuid,
                                      int transition);
    void preplanSeekRequested(const QString &preplanGuid, qint64 position);
    void groupSeekRequested(const QString &programGuid, qint64 position);

private:
    ZPreplanInvoker();

    struct HeldLock
    {
        QPointer<ZPrePlanMediaItem> opened;
        QPointer<ZPrePlanMediaItem> locked;
    };
    QList<HeldLock> m_locks;
};

// Asks for AddPreplanEx (ZPreplanInvoker::requestAddPrePlan): a pre-plan item of the record pack
// at the position of the group (-1: at the end), registered with the media manager; null when the
// group is gone or the GUID is in use.
ZV_EXPORT ZPrePlanMediaItem *runAddPreplanEx(const QString &groupGuid, const ZDataPack &record, int position = -1);
