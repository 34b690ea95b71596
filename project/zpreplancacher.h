#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include "zinstance.h"

class ZPrePlanMediaItem;

// Keeps the pre-plans prepared ahead of use and the one the operator works on. This form holds
// the cache list only; preparing the programs comes with the cacher's own work. Main thread;
// the current pre-plan and the list are guarded by their own mutexes.
class ZV_EXPORT ZPrePlanCacher : public QObject, public Instance<ZPrePlanCacher>
{
    Q_OBJECT
    friend class Instance<ZPrePlanCacher>;

public:
    // Largest picture (width × height) a cached pre-plan may use: below 7680 × 4320.
    static constexpr qint64 MaxCachedPixels = 33177599;

    // True when a file record stored in the pre-plan names a media item (by record name) whose
    // width × height exceeds MaxCachedPixels.
    static bool isTooLargeToCache(const ZPrePlanMediaItem *preplan);

    ZPrePlanMediaItem *current() const;
    void setCurrent(ZPrePlanMediaItem *preplan);
    // Adds the pre-plan to the cache once; passOn is not read.
    void cache(ZPrePlanMediaItem *preplan, bool passOn);
    bool isCached(const ZPrePlanMediaItem *preplan) const;
    QList<ZPrePlanMediaItem *> cachedPreplans() const;
    // Drops the pre-plan when it is cached.
    void removeCache(ZPrePlanMediaItem *preplan);
    void clearCache();

private:
    ZPrePlanCacher();

    mutable QMutex m_currentLock;
    mutable QMutex m_cacheLock;
    QPointer<ZPrePlanMediaItem> m_current;
    QList<QPointer<ZPrePlanMediaItem>> m_cache;
};
