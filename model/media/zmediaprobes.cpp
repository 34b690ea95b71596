#include "model/media/zmediaprobes.h"

#include <utility>

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <functional>

#include "base/core/zreleaselist.h"
#include "model/media/zcoremediacreator.h"
#include "model/media/zfilewatcher.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediaitemmap.h"
#include "model/media/zmediaload.h"
#include "model/media/zmediamanager.h"
#include "model/media/zthumbnailgetter.h"

namespace zmediaprobes {

// The probes of the items made in a load (main thread): counted as pending at once, put on the
// pool once the outermost load is over and the event loop turns
struct DeferredInits
{
    int depth = 0;
    const ZMediaManager *owner = nullptr;
    // In the order made; an item taken out of the set (started, removed) is skipped
    QVector<ZMediaItemBase *> order;
    QSet<const ZCoreMediaCreator *> waiting;
    bool startQueued = false;
    // Starts (true) or drops (false) the waiting probes; set by the owner
    std::function<void(bool)> finish;
};

DeferredInits &deferredInits()
{
    static DeferredInits deferred;
    return deferred;
}

// Takes the item's probe out of those waiting; false when it was not waiting
bool dropDeferred(const ZMediaManager *owner, const ZCoreMediaCreator *node)
{
    DeferredInits &deferred = deferredInits();
    return deferred.owner == owner && deferred.waiting.remove(node);
}

void finishDeferred(bool start)
{
    DeferredInits &deferred = deferredInits();
    if (deferred.waiting.isEmpty()) {
        deferred.order.clear();
        return;
    }
    if (deferred.finish)
        deferred.finish(start);
}
} // namespace zmediaprobes

void zmediaload::begin()
{
    ++zmediaprobes::deferredInits().depth;
    if (ZThumbnailGetter *thumbnails = ZThumbnailGetter::instance())
        thumbnails->beginBatch();
    if (ZMediaManager *media = ZMediaManager::instance())
        media->fileWatcher()->beginBatch();
}

void zmediaload::end()
{
    if (ZMediaManager *media = ZMediaManager::instance())
        media->fileWatcher()->endBatch();
    if (ZThumbnailGetter *thumbnails = ZThumbnailGetter::instance())
        thumbnails->endBatch();
    zmediaprobes::DeferredInits &deferred = zmediaprobes::deferredInits();
    if (deferred.depth == 0 || --deferred.depth > 0 || deferred.waiting.isEmpty() || deferred.startQueued)
        return;
    ZMediaManager *media = ZMediaManager::instance();
    if (!media || media != deferred.owner)
        return;
    deferred.startQueued = true;
    QTimer::singleShot(0, media, [] {
        zmediaprobes::DeferredInits &waiting = zmediaprobes::deferredInits();
        waiting.startQueued = false;
        // A load begun since then starts them at its own end
        if (waiting.depth == 0)
            zmediaprobes::finishDeferred(true);
    });
}

void zmediaload::dropWaiting()
{
    if (ZMediaManager *media = ZMediaManager::instance()) {
        media->fileWatcher()->dropPending();
        if (media == zmediaprobes::deferredInits().owner)
            zmediaprobes::finishDeferred(false);
    }
    if (ZThumbnailGetter *thumbnails = ZThumbnailGetter::instance())
        thumbnails->dropDeferred();
}

ZMediaProbes::ZMediaProbes(ZMediaManager &owner, const ZMediaItemMap &items)
    : m_owner(owner)
    , m_items(items)
{
    m_pool.setMaxThreadCount(4);
    // A library's probes wait here by the thousand while a project opens
    m_running.reserve(4096);
}

ZMediaProbes::~ZMediaProbes()
{
    stop();
}

void ZMediaProbes::stop()
{
    m_pool.clear();
    m_pool.waitForDone();
    joinFinished();
}

void ZMediaProbes::joinFinished() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
}

void ZMediaProbes::keep(const ZCoreMediaCreator *node, const std::shared_ptr<ZMediaItemBase> &item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_running.insert(node, item);
}

std::shared_ptr<ZMediaItemBase> ZMediaProbes::release(const ZCoreMediaCreator *node)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_running.take(node);
}

void ZMediaProbes::start(ZCoreMediaCreator *node)
{
    if (!node)
        return;
    if (auto *item = dynamic_cast<ZMediaItemBase *>(node)) {
        const std::shared_ptr<ZMediaItemBase> shared = m_items.shared(item->guid());
        if (shared.get() == item)
            keep(node, shared);
    }
    m_pool.start(node, 0);
}

void ZMediaProbes::startNew(ZMediaItemBase *item, const std::shared_ptr<ZMediaItemBase> &registered)
{
    keep(item, registered);
    zmediaprobes::DeferredInits &deferred = zmediaprobes::deferredInits();
    // An item that shows itself loading may be waited for within the load (a playlist waits for
    // the members it brought into the library): its probe starts at once
    if (deferred.depth == 0 || QThread::currentThread() != m_owner.thread() || item->initState() == 2) {
        m_pool.start(item, 0);
        return;
    }
    if (deferred.owner != &m_owner) {
        // Left by a manager that is gone: none of it is this one's
        const int depth = deferred.depth;
        deferred = zmediaprobes::DeferredInits();
        deferred.depth = depth;
        deferred.owner = &m_owner;
        // A library's items by the thousand: the set keeps its room from one load to the next
        deferred.waiting.reserve(4096);
        deferred.finish = [this](bool start) {
            zmediaprobes::DeferredInits &waiting = zmediaprobes::deferredInits();
            const QVector<ZMediaItemBase *> order = std::exchange(waiting.order, {});
            QList<std::shared_ptr<ZMediaItemBase>> dropped;
            for (ZMediaItemBase *next : order) {
                if (!waiting.waiting.remove(next))
                    continue;
                if (start)
                    m_pool.start(next, 0);
                else
                    dropped.append(release(next));
            }
        };
    }
    deferred.order.append(item);
    deferred.waiting.insert(item);
}

void ZMediaProbes::finished(ZCoreMediaCreator *node)
{
    QMetaObject::invokeMethod(
        &m_owner, [this, node] { const std::shared_ptr<ZMediaItemBase> dropped = release(node); },
        Qt::QueuedConnection);
    // The job's last step passes the lock that the wait for the pool takes (joinFinished)
    std::unique_lock<std::mutex> lock(m_mutex);
}

int ZMediaProbes::pending() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_running.size();
}

void ZMediaProbes::drop(ZMediaItemBase *item)
{
    if (m_pool.tryTake(item) || zmediaprobes::dropDeferred(&m_owner, item))
        const std::shared_ptr<ZMediaItemBase> dropped = release(item);
}

bool ZMediaProbes::stopAll(int waitMs)
{
    // The probes waiting for the end of a load never start
    if (zmediaprobes::deferredInits().owner == &m_owner)
        zmediaprobes::finishDeferred(false);
    QList<std::shared_ptr<ZMediaItemBase>> notStarted;
    {
        // The jobs taken off the pool never run: their references go once the lock is let go.
        std::unique_lock<std::mutex> lock(m_mutex);
        for (auto it = m_running.begin(); it != m_running.end();) {
            if (m_pool.tryTake(const_cast<ZCoreMediaCreator *>(it.key()))) {
                notStarted.append(it.value());
                it = m_running.erase(it);
            } else {
                ++it;
            }
        }
    }
    notStarted.clear();
    m_pool.clear();
    // Waited for in short steps, each told to the exit watchdog: probes that run on are no block
    QElapsedTimer waited;
    waited.start();
    bool done = false;
    while (!(done = m_pool.waitForDone(200)) && waited.elapsed() < waitMs)
        reportCloseProgress();
    if (done)
        joinFinished();
    return done;
}
