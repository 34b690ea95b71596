#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "zinstance.h"

class ZPrePlanMediaItem;
class ZProgramItem;
class ZStageItem;

// Opens pre-plans on stages for a pre-plan switch and keeps the pre-plan locks that switches hold.
// One per process, created on first use. Main thread.
class ZV_EXPORT ZPreplanInvoker : public QObject, public Instance<ZPreplanInvoker>
{
    Q_OBJECT
    friend class Instance<ZPreplanInvoker>;

public:
    ~ZPreplanInvoker() override;

    // Marks the stage's programs of the pre-plan's data type (all of them for data type 1) as
    // leaving, then creates a program from each stored program pack of the pre-plan and opens it
    // marked entering, a Zeta program on the stage's Zeta counterpart when there is one. On the
    // real stage the pre-plan's source becomes the library's current item and leaves the cache.
    // The programs opened; empty when the pre-plan or the stage is gone.
    QList<ZProgramItem *> openOnStage(ZPrePlanMediaItem *preplan, ZStageItem *stage);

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
