#pragma once

#include <QHash>
#include <QThreadPool>
#include <memory>
#include <mutex>

class ZCoreMediaCreator;
class ZMediaItemBase;
class ZMediaItemMap;
class ZMediaManager;

// The media manager's probes: the pool of four threads that initialises new items, the references
// that keep an item alive while its job waits or runs, and the probes of a load held back until
// the load is over (zmediaload.h). Main thread, except finished (a pool thread).
class ZMediaProbes
{
public:
    ZMediaProbes(ZMediaManager &owner, const ZMediaItemMap &items);
    ~ZMediaProbes();
    ZMediaProbes(const ZMediaProbes &) = delete;
    ZMediaProbes &operator=(const ZMediaProbes &) = delete;

    // Puts the node's job on the pool, a registered item kept alive until it has run.
    void start(ZCoreMediaCreator *node);
    // A new item's job, kept alive by the reference its registration made; inside a load it waits
    // for the load's end.
    void startNew(ZMediaItemBase *item, const std::shared_ptr<ZMediaItemBase> &registered);
    // A job ended: its reference goes on the main thread.
    void finished(ZCoreMediaCreator *node);
    int pending() const;
    int active() const { return m_pool.activeThreadCount(); }
    // A job not yet started for the item never runs.
    void drop(ZMediaItemBase *item);
    // Takes every job not started off the pool and waits at most waitMs for those running; false
    // when some still run.
    bool stopAll(int waitMs);
    // The pool emptied and waited for.
    void stop();

private:
    // Takes the lock each job passes last: QThreadPool::waitForDone waits inside QtCore, which the
    // race checker does not follow, so what the jobs read comes before what the caller then deletes
    void joinFinished() const;
    void keep(const ZCoreMediaCreator *node, const std::shared_ptr<ZMediaItemBase> &item);
    std::shared_ptr<ZMediaItemBase> release(const ZCoreMediaCreator *node);

    ZMediaManager &m_owner;
    const ZMediaItemMap &m_items;
    mutable std::mutex m_mutex;
    // References held for the items whose job waits or runs.
    QHash<const ZCoreMediaCreator *, std::shared_ptr<ZMediaItemBase>> m_running;
    QThreadPool m_pool;
};
