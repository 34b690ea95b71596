#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <functional>

#include "model/project/preplan/st_preplancacheactioninfostru.h"
#include "model/project/preplan/st_preplancacheentrystru.h"
#include "model/project/preplan/st_preplancachetaskstru.h"
#include "model/media/zcoremediauser.h"
#include "base/core/zcommandbase.h"
#include "base/core/zdatapack.h"
#include "base/core/zinstance.h"

class QThreadPool;
class ZMediaItemBase;
class ZPrePlanMediaItem;

// Opens the engine objects of one pre-plan's files ahead of use, pre-rolls each until it is
// loaded and keeps holding them, so the pre-plan's programs start with loaded media. One pre-plan
// at a time: caching another drops the first, carrying over the objects both use. Tasks run one
// at a time, in queue order, on a pool of two threads; the queue and every cache state change on
// the main thread. Lock order: cache lock, table lock, manual lock.
class ZV_EXPORT ZPrePlanCacher : public QObject, public ZCoreMediaUser, public Instance<ZPrePlanCacher>
{
    Q_OBJECT
    friend class Instance<ZPrePlanCacher>;

public:
    // Largest picture (width × height) a cached pre-plan may use: below 7680 × 4320.
    static constexpr qint64 MaxCachedPixels = 33177599;
    static constexpr int MaxPolls = 501;

    // Gives back every engine object after the queue ran out.
    ~ZPrePlanCacher() override;

    // Caches the pre-plan (state 2, then 3): one CacheFiles task per file group, then CacheDone.
    // Nothing for a null pre-plan or one cached or being cached. passOn is not read. Main thread.
    void cachePrePlan(ZPrePlanMediaItem *preplan, bool passOn = false);
    // Drops the pre-plan's cache; nothing for one not in the table. Main thread.
    void removeCache(ZPrePlanMediaItem *preplan);
    // Cancels what is queued and drops every cache. Main thread.
    void clearCache();
    // clearCache, runs the queue out and gives every engine object back. Main thread.
    void clearAndRelease();
    // In the table with no drop pending (or its caching queued). Any thread.
    bool isCached(ZPrePlanMediaItem *preplan) const;
    // A file's media item has 7680 × 4320 pixels or more.
    static bool hasOversizedMedia(const ZPrePlanMediaItem *preplan);
    void setManualCachePrePlan(ZPrePlanMediaItem *preplan);
    ZPrePlanMediaItem *manualCachePrePlan() const;
    // Automatic caching: the pre-plan after the one just opened on the output (the next of its
    // group, where the end mode "next pre-plan" goes) is cached through the cache command when
    // "AutoCachePreplan" is on, no pre-plan is cached by hand and this host may cache. Main thread.
    void cacheNextAfter(ZPrePlanMediaItem *opened);
    // The pre-plan to cache next (null: none): cached as above; with none or the setting off,
    // every pre-plan of the library not cached shows the state 0.
    void onNextPrePlanFound(ZPrePlanMediaItem *next);
    // What the command layer hands in at start-up: the cache command of a pre-plan (CachePrePlan,
    // built through its own constructor: not manual, nothing passed on). Until then the automatic
    // cache runs nothing (a log line says so).
    using CacheCommandMaker = std::function<ZCMD::ZCommandPtr(ZPrePlanMediaItem *preplan)>;
    static void installCacheCommandMaker(const CacheCommandMaker &maker);
    // Tasks waiting for the pool. Any thread.
    int pendingTaskCount() const;
    // Whether a task runs now.
    bool isBusy() const;
    // Nothing cached (live or not), queued or running: a clear would change nothing. Main thread.
    bool isIdle() const;
    // "runtime_PrePlanCaches" with one "runtime_OneCache" per live cached pre-plan.
    ZDataPack packRuntimeCaches() const;
    bool autoCacheTest() const { return m_autoCacheTest; }
    // The minimum pre-roll time (ms), at most 5000.
    int cacheTime() const { return m_cacheTime; }
    // Reads the two per-user values again (and writes them back as read).
    void readSettings();
    // The pre-plans now in the cache table (live ones), in table order.
    QList<ZPrePlanMediaItem *> cachedPreplans() const;
    // The file GUIDs and objects cached for the pre-plan.
    QMap<QString, IZorvaneMedia *> cachedCores(ZPrePlanMediaItem *preplan) const;
    // The queued tasks' records, in order.
    QList<st_PreplanCacheActionInfoStru> queuedTasks() const;
    int threadLimit() const;

protected:
    // 1602 (an item about to go) drops a cached pre-plan's cache; 1102 with "AutoCachePreplan"
    // now off drops every cache but the manual one.
    void customEvent(QEvent *event) override;

private:
    ZPrePlanCacher();

    st_PreplanCacheActionInfoStru cacheFileGroup(ZPrePlanMediaItem *preplan, const QList<st_ProgramFileInfoStru> &group);
    void startNextTask();
    void onTaskFinished();
    // Takes the running task's result and hands it on; main thread.
    void finishRunningTask();
    void handleTaskResult(const st_PreplanCacheActionInfoStru &info);
    void cancelTasks(ZPrePlanMediaItem *preplan);
    void queueTask(int action, ZPrePlanMediaItem *preplan, bool flag);
    void carryOverCores(ZPrePlanMediaItem *preplan);
    void releaseCarriedCores(ZPrePlanMediaItem *preplan, bool all);
    void dropEntry(ZPrePlanMediaItem *preplan);
    bool isPreplanAlive(ZPrePlanMediaItem *preplan) const;

    QRecursiveMutex m_cacheLock;
    mutable QRecursiveMutex m_tableLock;
    mutable QMutex m_manualLock;
    QMap<ZPrePlanMediaItem *, st_PreplanCacheEntryStru> m_cache;
    QFutureWatcher<st_PreplanCacheActionInfoStru> m_watcher;
    QThreadPool *m_pool;
    QMap<ZPrePlanMediaItem *, QMap<ZMediaItemBase *, IZorvaneMedia *>> m_carried;
    QPointer<ZPrePlanMediaItem> m_manualCachePrePlan;
    QList<st_PreplanCacheTaskStru> m_queue;
    bool m_running = false;
    bool m_autoCacheTest = false;
    int m_cacheTime = 0;
};
