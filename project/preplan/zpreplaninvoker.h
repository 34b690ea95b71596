#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "zdatapack.h"
#include "zinstance.h"

class ZPrePlanMediaItem;
class ZProgramItem;
class ZStageItem;

// Puts a pre-plan's stored programs on a stage: the stage's programs it replaces are marked to go,
// the new ones are made, opened and marked to come; the stage's next switch cuts over. Keeps the
// pre-plan locks that running switches hold. One per process, created on first use. Main thread.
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

private:
    ZPreplanInvoker();

    struct HeldLock
    {
        QPointer<ZPrePlanMediaItem> opened;
        QPointer<ZPrePlanMediaItem> locked;
    };
    QList<HeldLock> m_locks;
};

// Executes AddPreplanEx: a pre-plan item of the record pack at the position of the group (-1: at
// the end), registered with the media manager; null when the group is gone or the GUID is in use.
ZV_EXPORT ZPrePlanMediaItem *runAddPreplanEx(const QString &groupGuid, const ZDataPack &record, int position = -1);
