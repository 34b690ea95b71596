#include "model/project/preplan/zpreplancacher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "engine/core/izorvanemedia.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/playback/playbacktypes.h"
#include "base/core/zmessages.h"
#include "base/core/zinstalledhook.h"
#include "base/core/zcommandmanager.h"
#include "base/core/ihostlink.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zcrashhandler.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"

namespace zpreplancacher {
constexpr int MaxCacheTime = 5000;
using CacheCommandMaker = ZInstalledHook<ZPrePlanCacher::CacheCommandMaker>;
const QString NoClone = QStringLiteral("{nullptr_guid}");

// Groups of records that share one engine object: a record of no clone group alone, the others by
// clone id in order of first appearance; records that continue their progress are left out.
QList<QList<st_ProgramFileInfoStru>> groupFilesByClone(const QList<QSharedPointer<st_ProgramFileInfoStru>> &records)
{
    QList<QList<st_ProgramFileInfoStru>> groups;
    QMap<QString, int> byCloneId;
    for (const QSharedPointer<st_ProgramFileInfoStru> &record : records) {
        if (record->continueProgress)
            continue;
        if (record->cloneID == NoClone) {
            groups.append({*record});
            continue;
        }
        const auto known = byCloneId.constFind(record->cloneID);
        if (known != byCloneId.cend()) {
            groups[known.value()].append(*record);
        } else {
            byCloneId.insert(record->cloneID, groups.size());
            groups.append({*record});
        }
    }
    return groups;
}

PLAY_PROPERTY playPropertyOf(const st_ProgramFileInfoStru &record)
{
    PLAY_PROPERTY property{};
    property.llStartTime = record.offsettime;
    property.llInPoint = record.starttime;
    property.llOutPoint = record.endtime;
    property.llDuration = record.playtime;
    property.bLoop = record.loop ? 1 : 0;
    property.bUseInOut = record.enableTimeCut ? 1 : 0;
    property.iPlayTimeType = record.playMode;
    property.llPlayCount = record.playCount;
    return property;
}
} // namespace zpreplancacher

ZPrePlanCacher::ZPrePlanCacher() : m_pool(new QThreadPool(this))
{
    autoRelease = true;
    m_pool->setMaxThreadCount(2);
    connect(&m_watcher, &QFutureWatcher<st_PreplanCacheActionInfoStru>::finished, this, &ZPrePlanCacher::onTaskFinished);
    readSettings();
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, ZMsg::ItemRemoving);
    messages->subscribe(this, ZMsg::SettingsChanged);
}

ZPrePlanCacher::~ZPrePlanCacher()
{
    ZMsgEngine::instance()->removeReceiver(this);
    clearAndRelease();
    m_pool->waitForDone();
}

void ZPrePlanCacher::readSettings()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvane Vox"),
                       QStringLiteral("Zorvane Vox"));
    m_autoCacheTest = settings.value(QStringLiteral("AutoCacheTest"), false).toBool();
    m_cacheTime = qMin(settings.value(QStringLiteral("AutoCacheTestCacheTime"), 0).toInt(), zpreplancacher::MaxCacheTime);
    settings.setValue(QStringLiteral("AutoCacheTest"), m_autoCacheTest);
    settings.setValue(QStringLiteral("AutoCacheTestCacheTime"), m_cacheTime);
    settings.sync();
}

int ZPrePlanCacher::threadLimit() const
{
    return m_pool->maxThreadCount();
}

bool ZPrePlanCacher::isPreplanAlive(ZPrePlanMediaItem *preplan) const
{
    return preplan && ZSafeObjectRegistry::instance()->isAlive(preplan);
}

void ZPrePlanCacher::queueTask(int action, ZPrePlanMediaItem *preplan, bool flag)
{
    st_PreplanCacheTaskStru task;
    task.info = st_PreplanCacheActionInfoStru{action, preplan, flag};
    const st_PreplanCacheActionInfoStru info = task.info;
    task.job = [info] { return info; };
    QMutexLocker table(&m_tableLock);
    m_queue.append(task);
}

void ZPrePlanCacher::cachePrePlan(ZPrePlanMediaItem *preplan, bool passOn)
{
    Q_UNUSED(passOn)
    if (!preplan || isCached(preplan))
        return;
    if (!m_cacheLock.tryLock()) {
        {
            QMutexLocker table(&m_tableLock);
            cancelTasks(nullptr);
        }
        QElapsedTimer waited;
        waited.start();
        bool locked = false;
        while (!locked && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::yieldCurrentThread();
            locked = m_cacheLock.tryLock();
        }
        if (!locked)
            m_cacheLock.lock();
    }
    if (!isCached(preplan)) {
        releaseCarriedCores(nullptr, true);
        carryOverCores(preplan);
        clearCache();
        const QList<QList<st_ProgramFileInfoStru>> groups = zpreplancacher::groupFilesByClone(preplan->fileInfos());
        {
            QMutexLocker table(&m_tableLock);
            st_PreplanCacheEntryStru &entry = m_cache[preplan];
            entry.preplan = preplan;
        }
        preplan->setCacheState(2);
        for (const QList<st_ProgramFileInfoStru> &group : groups) {
            st_PreplanCacheTaskStru task;
            task.info = st_PreplanCacheActionInfoStru{CacheFiles, preplan, false};
            task.job = [this, preplan, group] { return cacheFileGroup(preplan, group); };
            QMutexLocker table(&m_tableLock);
            m_queue.append(task);
            st_PreplanCacheEntryStru &entry = m_cache[preplan];
            for (const st_ProgramFileInfoStru &file : group) {
                entry.cores.insert(file.guid, nullptr);
                entry.files.append(file);
            }
        }
        queueTask(CacheDone, preplan, true);
    }
    m_cacheLock.unlock();
    if (!m_running)
        startNextTask();
}

st_PreplanCacheActionInfoStru ZPrePlanCacher::cacheFileGroup(ZPrePlanMediaItem *preplan,
                                                             const QList<st_ProgramFileInfoStru> &group)
{
    QMap<ZMediaItemBase *, IZorvaneMedia *> carried;
    {
        QMutexLocker table(&m_tableLock);
        carried = m_carried.value(preplan);
    }
    ZMediaManager *media = ZMediaManager::instance();
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneMedia *object = nullptr;
    for (const st_ProgramFileInfoStru &file : group) {
        ZMediaItemBase *item = media->findItem(file.resourceid);
        bool opened = false;
        if (item) {
            IZorvaneMedia *made = nullptr;
            if (object)
                made = attachCore(item, object, 0);
            else if (IZorvaneMedia *kept = carried.value(item))
                made = attachCore(item, kept, 0);
            else
                made = createCore(item, 0);
            opened = !object && made;
            object = made;
        }
        if (opened) {
            IZorvaneRenderItem *renderItem = nullptr;
            int32_t status = -1;
            object->GetPlayStatus(&status);
            if (status == 0 && engine) {
                if (engine->CreateRenderItem(&renderItem) >= 0 && renderItem) {
                    const PointRect none{};
                    renderItem->SetMedia(object, &none, nullptr, &none);
                    const PLAY_PROPERTY property = zpreplancacher::playPropertyOf(file);
                    renderItem->SetPlayProperty(&property);
                } else {
                    renderItem = nullptr;
                }
            }
            // Pre-roll until loaded, at least the cache time, at most MaxPolls polls.
            if (status != 0 || renderItem) {
                const int minimum = m_cacheTime / 10;
                for (int polls = 1;; ++polls) {
                    QThread::msleep(10);
                    int32_t loaded = 0;
                    object->IsLoaded(&loaded);
                    if ((loaded && polls >= minimum) || polls >= MaxPolls)
                        break;
                }
            }
            if (renderItem) {
                engine->RemoveRenderItem(renderItem);
                renderItem->Release();
            }
        }
        // Recorded also when the pre-roll item failed, so that dropping the cache gives it back.
        QMutexLocker table(&m_tableLock);
        st_PreplanCacheEntryStru &entry = m_cache[preplan];
        entry.cores.insert(file.guid, object);
        bool known = false;
        for (const st_ProgramFileInfoStru &recorded : qAsConst(entry.files))
            known |= recorded.guid == file.guid;
        if (!known)
            entry.files.append(file);
    }
    return st_PreplanCacheActionInfoStru{CacheFiles, preplan, false};
}

void ZPrePlanCacher::startNextTask()
{
    st_PreplanCacheTaskStru task;
    {
        QMutexLocker table(&m_tableLock);
        if (m_queue.isEmpty() || m_running)
            return;
        task = m_queue.takeFirst();
        m_running = true;
    }
    // The pool's threads get the stack a crash report needs
    m_watcher.setFuture(QtConcurrent::run(m_pool, [job = task.job] {
        prepareThreadForCrashReports();
        return job();
    }));
}

bool ZPrePlanCacher::isBusy() const
{
    return m_running;
}

void ZPrePlanCacher::onTaskFinished()
{
    if (!m_running)
        return;
    finishRunningTask();
    startNextTask();
}

void ZPrePlanCacher::finishRunningTask()
{
    const st_PreplanCacheActionInfoStru info = m_watcher.future().result();
    {
        QMutexLocker table(&m_tableLock);
        m_running = false;
    }
    m_cacheLock.lock();
    handleTaskResult(info);
    m_cacheLock.unlock();
}

void ZPrePlanCacher::dropEntry(ZPrePlanMediaItem *preplan)
{
    ZMediaManager *media = ZMediaManager::instance();
    const st_PreplanCacheEntryStru entry = m_cache.take(preplan);
    for (const st_ProgramFileInfoStru &file : entry.files) {
        IZorvaneMedia *object = entry.cores.value(file.guid);
        ZMediaItemBase *item = media->findItem(file.resourceid);
        if (item && object)
            releaseCore(item, object);
    }
}

void ZPrePlanCacher::handleTaskResult(const st_PreplanCacheActionInfoStru &info)
{
    switch (info.action) {
    case CacheDone:
        if (isPreplanAlive(info.preplan)) {
            info.preplan->setCacheState(info.flag ? 3 : 0);
            if (!info.flag)
                removeCache(info.preplan);
        }
        break;
    case DropAll: {
        QList<ZPrePlanMediaItem *> snapshot;
        {
            QMutexLocker table(&m_tableLock);
            snapshot = m_cache.keys();
        }
        for (ZPrePlanMediaItem *preplan : qAsConst(snapshot)) {
            {
                QMutexLocker table(&m_tableLock);
                if (!m_cache.contains(preplan))
                    continue;
                bool caching = false;
                for (const st_PreplanCacheTaskStru &task : qAsConst(m_queue))
                    caching |= task.info.action == CacheDone && task.info.flag && task.info.preplan == preplan;
                if (caching)
                    continue;
                dropEntry(preplan);
            }
            if (isPreplanAlive(preplan))
                preplan->setCacheState(0);
        }
        break;
    }
    case DropOne: {
        QMutexLocker table(&m_tableLock);
        if (!m_cache.contains(info.preplan))
            break;
        dropEntry(info.preplan);
        table.unlock();
        if (isPreplanAlive(info.preplan))
            info.preplan->setCacheState(0);
        break;
    }
    default:
        break;
    }
}

void ZPrePlanCacher::cancelTasks(ZPrePlanMediaItem *preplan)
{
    QMutexLocker table(&m_tableLock);
    QList<ZPrePlanMediaItem *> requeue;
    for (int i = 0; i < m_queue.size();) {
        const st_PreplanCacheActionInfoStru &info = m_queue.at(i).info;
        const bool matches = !preplan || info.preplan == preplan;
        if (matches && info.action == CacheFiles) {
            m_queue.removeAt(i);
        } else if (matches && info.action == CacheDone && info.flag) {
            requeue.append(info.preplan);
            m_queue.removeAt(i);
        } else {
            ++i;
        }
    }
    for (ZPrePlanMediaItem *cancelled : qAsConst(requeue))
        queueTask(CacheDone, cancelled, false);
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it) {
        ZPrePlanMediaItem *cached = it.key();
        if ((!preplan || cached == preplan) && isPreplanAlive(cached) && cached->cacheState() == 3)
            queueTask(DropOne, cached, false);
    }
    table.unlock();
    startNextTask();
}

void ZPrePlanCacher::clearCache()
{
    {
        QMutexLocker table(&m_tableLock);
        cancelTasks(nullptr);
        queueTask(DropAll, nullptr, true);
    }
    startNextTask();
}

void ZPrePlanCacher::removeCache(ZPrePlanMediaItem *preplan)
{
    if (!preplan)
        return;
    bool queued = false;
    {
        QMutexLocker table(&m_tableLock);
        if (m_cache.contains(preplan)) {
            releaseCarriedCores(preplan, false);
            cancelTasks(preplan);
            queueTask(DropOne, preplan, true);
            QMutexLocker manual(&m_manualLock);
            if (m_manualCachePrePlan == preplan)
                m_manualCachePrePlan = nullptr;
            queued = true;
        }
    }
    if (queued)
        startNextTask();
}

void ZPrePlanCacher::clearAndRelease()
{
    clearCache();
    // The queue is run to its end here, each result taken as its task ends: the watcher's signal
    // needs an event loop, which at exit has ended (waiting for it there never returned)
    disconnect(&m_watcher, nullptr, this, nullptr);
    for (;;) {
        if (m_running) {
            m_watcher.waitForFinished();
            finishRunningTask();
        }
        if (pendingTaskCount() == 0)
            break;
        startNextTask();
    }
    connect(&m_watcher, &QFutureWatcher<st_PreplanCacheActionInfoStru>::finished, this, &ZPrePlanCacher::onTaskFinished);
    releaseCarriedCores(nullptr, true);
    ZCoreMediaUser::releaseAllCores();
}

bool ZPrePlanCacher::isCached(ZPrePlanMediaItem *preplan) const
{
    QMutexLocker table(&m_tableLock);
    if (!m_cache.contains(preplan))
        return false;
    bool dropPending = false;
    for (const st_PreplanCacheTaskStru &task : m_queue) {
        const st_PreplanCacheActionInfoStru &info = task.info;
        if (info.action == CacheDone && info.flag && info.preplan == preplan)
            return true;
        if ((info.action == DropOne && info.preplan == preplan) || info.action == DropAll)
            dropPending = true;
    }
    return !dropPending;
}

bool ZPrePlanCacher::hasOversizedMedia(const ZPrePlanMediaItem *preplan)
{
    if (!preplan)
        return false;
    ZMediaManager *media = ZMediaManager::instance();
    for (const QSharedPointer<st_ProgramFileInfoStru> &file : preplan->fileInfos()) {
        const ZMediaItemBase *item = media->findItem(file->resourceid);
        if (item && qint64(item->info().width) * qint64(item->info().height) > MaxCachedPixels)
            return true;
    }
    return false;
}

void ZPrePlanCacher::setManualCachePrePlan(ZPrePlanMediaItem *preplan)
{
    QMutexLocker manual(&m_manualLock);
    m_manualCachePrePlan = preplan;
}

ZPrePlanMediaItem *ZPrePlanCacher::manualCachePrePlan() const
{
    QMutexLocker manual(&m_manualLock);
    return m_manualCachePrePlan.data();
}

bool ZPrePlanCacher::isIdle() const
{
    QMutexLocker table(&m_tableLock);
    return !m_running && m_queue.isEmpty() && m_cache.isEmpty();
}

int ZPrePlanCacher::pendingTaskCount() const
{
    QMutexLocker table(&m_tableLock);
    return m_queue.size();
}

ZDataPack ZPrePlanCacher::packRuntimeCaches() const
{
    ZDataPack pack;
    pack.setName(QStringLiteral("runtime_PrePlanCaches"));
    const ZPrePlanMediaItem *manual = manualCachePrePlan();
    for (ZPrePlanMediaItem *preplan : cachedPreplans()) {
        ZDataPack one;
        one.setName(QStringLiteral("runtime_OneCache"));
        one.setRuntimeValue(QStringLiteral("runtime_cachePreplanId"), preplan->guid());
        one.setRuntimeValue(QStringLiteral("runtime_bManualCache"), preplan == manual);
        pack.appendChild(one);
    }
    return pack;
}

QList<ZPrePlanMediaItem *> ZPrePlanCacher::cachedPreplans() const
{
    QMutexLocker table(&m_tableLock);
    QList<ZPrePlanMediaItem *> list;
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it) {
        if (it.value().preplan && isPreplanAlive(it.key()))
            list.append(it.key());
    }
    return list;
}

QMap<QString, IZorvaneMedia *> ZPrePlanCacher::cachedCores(ZPrePlanMediaItem *preplan) const
{
    QMutexLocker table(&m_tableLock);
    return m_cache.value(preplan).cores;
}

QList<st_PreplanCacheActionInfoStru> ZPrePlanCacher::queuedTasks() const
{
    QMutexLocker table(&m_tableLock);
    QList<st_PreplanCacheActionInfoStru> list;
    for (const st_PreplanCacheTaskStru &task : m_queue)
        list.append(task.info);
    return list;
}

void ZPrePlanCacher::carryOverCores(ZPrePlanMediaItem *preplan)
{
    QMutexLocker cache(&m_cacheLock);
    QMutexLocker table(&m_tableLock);
    ZMediaManager *media = ZMediaManager::instance();
    QList<ZMediaItemBase *> items;
    for (const QSharedPointer<st_ProgramFileInfoStru> &file : preplan->fileInfos()) {
        ZMediaItemBase *item = media->findItem(file->resourceid);
        if (item && !items.contains(item))
            items.append(item);
    }
    if (m_cache.isEmpty())
        return;
    const st_PreplanCacheEntryStru &old = m_cache.first();
    QMap<ZMediaItemBase *, IZorvaneMedia *> taken;
    for (ZMediaItemBase *item : qAsConst(items)) {
        for (const st_ProgramFileInfoStru &file : old.files) {
            IZorvaneMedia *object = old.cores.value(file.guid);
            if (object && media->findItem(file.resourceid) == item)
                taken.insert(item, object);
        }
    }
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        attachCore(it.key(), it.value(), 0);
    if (!taken.isEmpty())
        m_carried.insert(preplan, taken);
}

void ZPrePlanCacher::releaseCarriedCores(ZPrePlanMediaItem *preplan, bool all)
{
    QMutexLocker table(&m_tableLock);
    const QList<ZPrePlanMediaItem *> owners = all ? m_carried.keys() : QList<ZPrePlanMediaItem *>{preplan};
    for (ZPrePlanMediaItem *owner : owners) {
        const QMap<ZMediaItemBase *, IZorvaneMedia *> carried = m_carried.take(owner);
        for (auto it = carried.cbegin(); it != carried.cend(); ++it)
            releaseCore(it.key(), it.value());
    }
}

void ZPrePlanCacher::installCacheCommandMaker(const CacheCommandMaker &maker)
{
    zpreplancacher::CacheCommandMaker::install(maker);
}

void ZPrePlanCacher::cacheNextAfter(ZPrePlanMediaItem *opened)
{
    onNextPrePlanFound(opened && isPreplanAlive(opened) ? opened->nextPrePlan() : nullptr);
}

void ZPrePlanCacher::onNextPrePlanFound(ZPrePlanMediaItem *next)
{
    if (next && ZConfiger::instance()->getConfigBool(QStringLiteral("AutoCachePreplan"))) {
        if (manualCachePrePlan())
            return;
        IHostLink *network = hostLink();
        if (network->isValid() && !(network->role() & (0x02 | 0x08)))
            return;
        // The cache command: it also reaches the related hosts
        const CacheCommandMaker &make = zpreplancacher::CacheCommandMaker::get();
        if (ZCMD::ZCommandPtr command = make ? make(next) : nullptr)
            ZCMD::executeCommand(command);
        else
            qWarning("No pre-plan cache command is available");
        return;
    }
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(MT_PrePlan)) {
        auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item);
        if (preplan && preplan->cacheState() != 3)
            preplan->setCacheState(0);
    }
}

void ZPrePlanCacher::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == ZMsg::ItemRemoving) {
        // Matched by address: the item is on its way out
        const ZMediaItemBase *item = zmsg::read<ZMsg::ItemRemoving>(event);
        ZPrePlanMediaItem *preplan = nullptr;
        {
            QMutexLocker table(&m_tableLock);
            for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it) {
                if (item && static_cast<const ZMediaItemBase *>(it.key()) == item)
                    preplan = it.key();
            }
        }
        if (preplan)
            removeCache(preplan);
    } else if (id == ZMsg::SettingsChanged) {
        const QStringList keys = zmsg::read<ZMsg::SettingsChanged>(event).value_or(QStringList());
        if (!keys.contains(QStringLiteral("AutoCachePreplan"))
            || ZConfiger::instance()->getConfigBool(QStringLiteral("AutoCachePreplan")))
            return;
        ZPrePlanMediaItem *manual = manualCachePrePlan();
        for (ZPrePlanMediaItem *preplan : cachedPreplans()) {
            if (preplan != manual)
                removeCache(preplan);
        }
    }
}
