// The items inside the media manager: creation, registration, removal, clearing, batches,
// messages, the file watcher and the command wrappers.
#include "model/media/zmediamanager.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTimer>

#include "model/media/iplaylistmedia.h"
#include "model/media/ipreplanmedia.h"
#include "izorvanemedia.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zanydataevent.h"
#include "zconfiger.h"
#include "base/core/zconsttables.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "base/core/zdataevent.h"
#include "model/media/zeffectmediaitem.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zfilewatcher.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zimagemediaitem.h"
#include "base/core/zlanguagemanager.h"
#include "base/core/zlogmsgmanage.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaload.h"
#include "model/media/zmedialog.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpackfieldreader.h"
#include "base/core/zpointrect.h"
#include "base/core/zreleaselist.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "model/media/zthumbnailgetter.h"
#include "model/media/zmediakindinfo.h"

namespace zmediamanageritems {

void logLine(const QString &text)
{
    logMediaWarning("ZMediaManager", text);
}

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
} // namespace zmediamanageritems

void zmediaload::begin()
{
    ++zmediamanageritems::deferredInits().depth;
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
    zmediamanageritems::DeferredInits &deferred = zmediamanageritems::deferredInits();
    if (deferred.depth == 0 || --deferred.depth > 0 || deferred.waiting.isEmpty() || deferred.startQueued)
        return;
    ZMediaManager *media = ZMediaManager::instance();
    if (!media || media != deferred.owner)
        return;
    deferred.startQueued = true;
    QTimer::singleShot(0, media, [] {
        zmediamanageritems::DeferredInits &waiting = zmediamanageritems::deferredInits();
        waiting.startQueued = false;
        // A load begun since then starts them at its own end
        if (waiting.depth == 0)
            zmediamanageritems::finishDeferred(true);
    });
}

void zmediaload::dropWaiting()
{
    if (ZMediaManager *media = ZMediaManager::instance()) {
        media->fileWatcher()->dropPending();
        if (media == zmediamanageritems::deferredInits().owner)
            zmediamanageritems::finishDeferred(false);
    }
    if (ZThumbnailGetter *thumbnails = ZThumbnailGetter::instance())
        thumbnails->dropDeferred();
}

bool ZMediaManager::guidInUse(const QString &guid) const
{
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        if (m_items.contains(guid))
            return true;
    }
    return !guid.isEmpty() && ZSafeObjectRegistry::instance()->contains(guid);
}

bool ZMediaManager::guidInUse(const QString &guid, ItemPlace &place) const
{
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        // The first key not before the GUID: the GUID's own, or where it goes
        const auto at = m_items.lowerBound(guid);
        if (at != m_items.cend() && !(guid < at.key()))
            return true;
        place.at = at;
        place.changes = m_itemChanges;
        place.known = true;
    }
    return !guid.isEmpty() && ZSafeObjectRegistry::instance()->contains(guid);
}

void ZMediaManager::enterItem(const std::shared_ptr<ZMediaItemBase> &item, const QString &placeGuid,
                              const ItemPlace &place)
{
    const QString guid = item->guid();
    if (place.known && place.changes == m_itemChanges && guid == placeGuid)
        m_items.insert(place.at, guid, item);
    else
        m_items.insert(guid, item);
    ++m_itemChanges;
}

void ZMediaManager::registerCreated(ZMediaItemBase *item)
{
    const int type = item->mediaType();
    if (!ZMediaKinds::has(type, ZMediaKindInfo::NoThumbnail))
        item->loadThumbnail();
    const std::shared_ptr<ZMediaItemBase> registered(item);
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        m_items.insert(item->guid(), registered);
        ++m_itemChanges;
    }
    if (ZMediaKinds::has(type, ZMediaKindInfo::FileBased))
        m_watcher->addPath(item->path(), false);
    keepInterfaceAlive();
    ZMsgEngine::instance()->postData(ZMsg::ItemCreated, item, false);
    if (ZMediaKinds::has(type, ZMediaKindInfo::InitAtOnce))
        initNow(item);
    else
        startInitOf(item, registered);
}

void ZMediaManager::keepInterfaceAlive()
{
    if (m_lastEventTurn.isValid() && m_lastEventTurn.elapsed() < 50)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_lastEventTurn.start();
}

bool ZMediaManager::registerCreatedItem(ZMediaItemBase *item)
{
    if (!item)
        return false;
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        if (m_items.contains(item->guid())) {
            zmediamanageritems::logLine(QStringLiteral("an item under the GUID %1 is registered already").arg(item->guid()));
            return false;
        }
    }
    registerCreated(item);
    return true;
}

ZMediaItemBase *ZMediaManager::createItemFromInfo(ZMediaGroup *group, const st_PreplanMediaStru &record, int index)
{
    if (guidInUse(record.resourceid)) {
        zmediamanageritems::logLine(QStringLiteral("no pre-plan made under the GUID in use %1").arg(record.resourceid));
        return nullptr;
    }
    ZMediaItemBase *item = prePlanLibrary()->makePrePlan(group, record, index);
    registerCreated(item);
    return item;
}

ZMediaItemBase *ZMediaManager::createPlaylist(ZMediaGroup *group, const QString &guid, const QString &name,
                                              const QList<ZPlayListEntry> &entries)
{
    const QString itemGuid = guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
    if (guidInUse(itemGuid)) {
        zmediamanageritems::logLine(QStringLiteral("no playlist made under the GUID in use %1").arg(itemGuid));
        return nullptr;
    }
    ZMediaItemBase *playlist = playListMaker()->makePlayList(itemGuid, name);
    auto *list = dynamic_cast<IPlayListMedia *>(playlist);
    if (!list) {
        delete playlist;
        return nullptr;
    }
    for (const ZPlayListEntry &entry : entries)
        list->addPathEntry(entry);
    if (group)
        group->addChild(playlist, -1, false);
    registerCreated(playlist);
    return playlist;
}

ZMediaItemBase *ZMediaManager::createEffectItem(ZMediaGroup *group, const QString &guid, int effectType,
                                                const QList<RenderEffectParam> &params)
{
    const QString itemGuid = guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
    if (guidInUse(itemGuid)) {
        zmediamanageritems::logLine(QStringLiteral("no effect entry made under the GUID in use %1").arg(itemGuid));
        return nullptr;
    }
    auto *item = new ZEffectMediaItem(itemGuid, group, effectType, params);
    registerCreated(item);
    return item;
}

ZMediaItemBase *ZMediaManager::createFileItem(ZMediaGroup *group, const QString &guid, int mediaType,
                                              const QString &path)
{
    const QString itemGuid = guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
    if (guidInUse(itemGuid)) {
        zmediamanageritems::logLine(QStringLiteral("no item made under the GUID in use %1").arg(itemGuid));
        return nullptr;
    }
    ZFileMediaItem *item = mediaType == 4 ? ZImageMediaItem::create(group, itemGuid, path, -1)
                                          : ZFileMediaItem::createForFile(group, itemGuid, mediaType, path, -1);
    registerCreated(item);
    return item;
}

ZPrePlanMediaItem *ZMediaManager::clonePrePlan(IPrePlanMedia *preplan, ZMediaGroup *group)
{
    IPrePlanMedia *copy = clonePrePlanMedia(preplan, group);
    return copy ? copy->asPrePlanItem() : nullptr;
}

IPrePlanMedia *ZMediaManager::clonePrePlanMedia(IPrePlanMedia *preplan, ZMediaGroup *group)
{
    if (!preplan)
        return nullptr;
    // A copy into the temporary library stays linked to its source.
    const bool temporary = !group || group->groupType() == TemporaryGroupType;
    return preplan->cloneInto({}, temporary ? nullptr : group);
}

ZMediaItemBase *ZMediaManager::createItemFromPack(ZMediaGroup *group, const ZDataPack &pack)
{
    const int type = ZPackFieldReader::toInt(pack.value(QStringLiteral("type")));
    const QString guid = pack.value(QStringLiteral("resourceid")).toString();
    ItemPlace place;
    if (!guid.isEmpty() && guidInUse(guid, place)) {
        zmediamanageritems::logLine(QStringLiteral("no item made from a pack under the GUID in use %1").arg(guid));
        return nullptr;
    }
    // A second PowerPoint item of the same file is kept: the document bridge opens a file twice.
    const auto &creators = ZGlobalInitializer::instance()->mediaItemCreators();
    const auto creator = creators.constFind(type);
    if (creator == creators.cend() || !creator.value())
        return nullptr;
    ZMediaItemBase *item = creator.value()(pack);
    if (!item)
        return nullptr;
    // Its stored size and name are set before anyone hears of the item and before its
    // initialisation runs on the pool: nothing is told of a rename, no thread sees it change
    if (ZMediaKinds::has(type, ZMediaKindInfo::FileBased)) {
        item->info().size = ZPackFieldReader::toLongLong(pack.value(QStringLiteral("size")));
        item->rename(pack.value(QStringLiteral("name")).toString(), false);
    }
    if (group)
        group->addChild(item, -1, true);
    item->loadThumbnail();
    const std::shared_ptr<ZMediaItemBase> registered(item);
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        enterItem(registered, guid, place);
    }
    if (type == MT_ImageSequence)
        initNow(item);
    else
        startInitOf(item, registered);
    if (ZMediaKinds::has(type, ZMediaKindInfo::FileBased)) {
        if (!item->path().isEmpty())
            m_watcher->addPath(item->path(), type == MT_ImageSequence);
    }
    auto *single = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(item);
    if (single && pack.value(QStringLiteral("bAlwaysOpen")).toBool())
        emit alwaysOpenRequested(item->guid(), true);
    if (!group || group->isVisible()) {
        ZMsgEngine::instance()->postData(ZMsg::ItemCreated, item, false);
        keepInterfaceAlive();
    }
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("split"))
            readSplitPieces(item, child.value(QStringLiteral("value")).toString());
    }
    return item;
}

void ZMediaManager::readSplitPieces(ZMediaItemBase *source, const QString &value)
{
    if (dynamic_cast<ZCoreSingleCoreMediaItemBase *>(source)) {
        emit alwaysOpenRequested(source->guid(), true);
        source->setRealThumbnailSize(240, 112);
        source->enableRealThumbnail(true, 1000);
    }
    // "x,y,w,h,guid,name;" per piece; the numbers in the writer's 'g' form.
    for (const QString &record : value.split(QLatin1Char(';'))) {
        const QStringList fields = record.split(QLatin1Char(','));
        if (fields.size() <= 5)
            continue;
        const PointD origin{fields.at(0).toDouble(), fields.at(1).toDouble()};
        const PointRect region =
            pointRectMakeRotated(origin, 0.0f, float(fields.at(2).toDouble()), float(fields.at(3).toDouble()));
        createSplitPiece(fields.at(4), fields.at(5), source, region);
    }
    syncSplitInputs();
    source->setVisible(false);
}

void ZMediaManager::startInit(ZCoreMediaCreator *node)
{
    if (!node)
        return;
    if (auto *item = dynamic_cast<ZMediaItemBase *>(node)) {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        const std::shared_ptr<ZMediaItemBase> shared = m_items.value(item->guid());
        if (shared.get() == item)
            m_running.insert(node, shared);
    }
    m_pool.start(node, 0);
}

void ZMediaManager::startInitOf(ZMediaItemBase *item, const std::shared_ptr<ZMediaItemBase> &registered)
{
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        m_running.insert(item, registered);
    }
    zmediamanageritems::DeferredInits &deferred = zmediamanageritems::deferredInits();
    // An item that shows itself loading may be waited for within the load (a playlist waits for
    // the members it brought into the library): its probe starts at once
    if (deferred.depth == 0 || QThread::currentThread() != thread() || item->initState() == 2) {
        m_pool.start(item, 0);
        return;
    }
    if (deferred.owner != this) {
        // Left by a manager that is gone: none of it is this one's
        const int depth = deferred.depth;
        deferred = zmediamanageritems::DeferredInits();
        deferred.depth = depth;
        deferred.owner = this;
        // A library's items by the thousand: the set keeps its room from one load to the next
        deferred.waiting.reserve(4096);
        deferred.finish = [this](bool start) {
            zmediamanageritems::DeferredInits &waiting = zmediamanageritems::deferredInits();
            const QVector<ZMediaItemBase *> order = std::exchange(waiting.order, {});
            QList<std::shared_ptr<ZMediaItemBase>> dropped;
            for (ZMediaItemBase *next : order) {
                if (!waiting.waiting.remove(next))
                    continue;
                if (start) {
                    m_pool.start(next, 0);
                } else {
                    std::unique_lock<std::mutex> lock(m_itemMutex);
                    dropped.append(m_running.take(next));
                }
            }
        };
    }
    deferred.order.append(item);
    deferred.waiting.insert(item);
}

void ZMediaManager::initFinished(ZCoreMediaCreator *node)
{
    QMetaObject::invokeMethod(
        this,
        [this, node] {
            std::shared_ptr<ZMediaItemBase> dropped;
            std::unique_lock<std::mutex> lock(m_itemMutex);
            dropped = m_running.take(node);
            lock.unlock();
        },
        Qt::QueuedConnection);
}

int ZMediaManager::pendingInits() const
{
    std::unique_lock<std::mutex> lock(m_itemMutex);
    return m_running.size();
}

void ZMediaManager::initNow(ZCoreMediaCreator *node)
{
    if (node)
        node->initMedia();
}

std::shared_ptr<ZMediaItemBase> ZMediaManager::itemOfCore(const void *engineObject) const
{
    std::unique_lock<std::mutex> lock(m_coreMutex);
    return m_cores.value(engineObject);
}

void ZMediaManager::registerCore(IZorvaneMedia *core, ZCoreMediaCreator *creator)
{
    auto *item = dynamic_cast<ZMediaItemBase *>(creator);
    if (!core || !item)
        return;
    std::shared_ptr<ZMediaItemBase> shared;
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        shared = m_items.value(item->guid());
    }
    if (shared.get() != item) {
        // An item made outside the map is found but not kept alive by the registry.
        shared = std::shared_ptr<ZMediaItemBase>(item, [](ZMediaItemBase *) {});
    }
    {
        std::unique_lock<std::mutex> lock(m_coreMutex);
        if (m_cores.contains(core))
            return;
        m_cores.insert(core, shared);
    }
    ZMsgEngine::instance()->postMessage(ZMsg::CoreRegistered,
                                        std::any(static_cast<IZorvaneRenderObject *>(core)), true);
}

void ZMediaManager::unregisterCore(IZorvaneMedia *core)
{
    std::shared_ptr<ZMediaItemBase> dropped;
    {
        std::unique_lock<std::mutex> lock(m_coreMutex);
        dropped = m_cores.take(core);
    }
    if (!dropped)
        return;
    ZMsgEngine::instance()->postMessage(ZMsg::CoreUnregistered,
                                        std::any(static_cast<IZorvaneRenderObject *>(core)), true);
    // The caller is the item itself, inside its own release: a last reference goes later, on
    // the main thread.
    QMetaObject::invokeMethod(
        this, [kept = std::move(dropped)]() mutable { kept.reset(); }, Qt::QueuedConnection);
}

bool ZMediaManager::removeItem(ZMediaItemBase *item)
{
    if (!item)
        return false;
    if (!item->tryLockForWrite())
        return false;
    item->unlock();
    if (m_pool.tryTake(item) || zmediamanageritems::dropDeferred(this, item)) {
        std::shared_ptr<ZMediaItemBase> dropped;
        std::unique_lock<std::mutex> lock(m_itemMutex);
        dropped = m_running.take(item);
        lock.unlock();
    }
    if (item->hasCore() || item->hasWatchers())
        return false;
    std::shared_ptr<ZMediaItemBase> kept;
    {
        // Looked up first: an item not in the map is left as it is.
        std::unique_lock<std::mutex> lock(m_itemMutex);
        kept = m_items.value(item->guid());
    }
    if (kept.get() != item)
        return false;
    item->markRemoved();
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->postDataFrom(item, ZMsg::ItemRemoving, item, false);
    if (ZMediaNode *parent = item->parentNode())
        parent->removeChild(item, false);
    messages->postData(ZMsg::ItemDetached, item, false);
    item->unregister();
    item->flushPostedEvents();
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        m_items.remove(item->guid());
        ++m_itemChanges;
    }
    m_watcher->removePath(item->path());
    item->releaseOwnedRects();
    item->ZCoreMediaUser::releaseAllCores();
    if (auto *preplan = dynamic_cast<IPrePlanMedia *>(item)) {
        if (m_currentItem == item)
            m_currentItem = nullptr;
        forgetPrePlan(preplan);
        if (preplan->kvShortcut() != -1) {
            // Its main-ZV key is free from now on (the key stays registered: pressed, it finds
            // no pre-plan).
            ZConstTables::releaseKVShortcuts(item->guid());
            ZMsgEngine::instance()->postData(ZMsg::ShortcutsChanged, nullptr, true);
        }
        // Its registered clones take its source, in the map's order; the pre-plan's own list
        // names them, so a close of thousands walks no map per pre-plan
        QList<IPrePlanMedia *> clones = preplan->linkedClones();
        std::sort(clones.begin(), clones.end(),
                  [](IPrePlanMedia *a, IPrePlanMedia *b) { return a->asMediaItem()->guid() < b->asMediaItem()->guid(); });
        for (IPrePlanMedia *clone : qAsConst(clones)) {
            bool registered = false;
            {
                std::unique_lock<std::mutex> lock(m_itemMutex);
                registered = m_items.value(clone->asMediaItem()->guid()).get() == clone->asMediaItem();
            }
            if (registered && clone->cloneSource() == preplan)
                clone->relinkCloneSource(preplan->cloneSource());
        }
        preplan->relinkCloneSource(nullptr);
    }
    return true;
}

void ZMediaManager::clear()
{
    // The probes waiting for the end of a load never start
    if (zmediamanageritems::deferredInits().owner == this)
        zmediamanageritems::finishDeferred(false);
    QList<std::shared_ptr<ZMediaItemBase>> notStarted;
    {
        // The jobs taken off the pool never run: their references go now.
        std::unique_lock<std::mutex> lock(m_itemMutex);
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
    while (!(done = m_pool.waitForDone(200)) && waited.elapsed() < ClearWaitMs)
        reportCloseProgress();
    if (!done)
        zmediamanageritems::logLine(QStringLiteral("probes still running after %1 ms").arg(ClearWaitMs));
    // Every main-ZV shortcut lets go of its pre-plan.
    for (auto it = g_KVShortcutItems.begin(); it != g_KVShortcutItems.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        it.value().clear();
        prePlanLibrary()->unregisterShortcut(it.key());
    }
    ZMsgEngine::instance()->postData(ZMsg::ShortcutsChanged, nullptr, true);
    QList<ZMediaItemBase *> preplans;
    QList<ZMediaItemBase *> playlists;
    QList<ZMediaItemBase *> others;
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        for (const auto &item : m_items) {
            if (!item)
                continue;
            if (item->mediaType() == MT_PrePlan)
                preplans.append(item.get());
            else if (item->mediaType() == MT_Playlist)
                playlists.append(item.get());
            else
                others.append(item.get());
        }
    }
    int removed = 0;
    for (ZMediaItemBase *item : preplans + playlists + others) {
        removeItem(item);
        if (++removed % 100 == 0)
            reportCloseProgress();
    }
    for (ZMediaGroup *group : topGroups())
        deleteGroup(group);
    m_watcher->clear();
    QMap<QString, std::shared_ptr<ZMediaItemBase>> left;
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        left.swap(m_items);
        ++m_itemChanges;
    }
    if (!left.isEmpty())
        zmediamanageritems::logLine(QStringLiteral("Medias is not empty: %1 items left by clear").arg(left.size()));
    for (const auto &item : left) {
        if (item && item->parentNode())
            item->parentNode()->removeChild(item.get(), false);
    }
    // A probe still running keeps its item through the job's reference until it ends.
}

void ZMediaManager::beginBatch()
{
    if (m_batchDepth++ == 0)
        ZMsgEngine::instance()->postData(ZMsg::BatchBegins, nullptr, false);
}

void ZMediaManager::endBatch()
{
    m_batchDepth = qMax(0, m_batchDepth - 1);
    if (m_batchDepth == 0)
        ZMsgEngine::instance()->postData(ZMsg::BatchEnds, nullptr, false);
}

void ZMediaManager::watchMediaFile(const QString &path)
{
    m_watcher->addPath(path, false);
}

void ZMediaManager::watchMediaDirectory(const QString &folder)
{
    m_watcher->watchDirectory(folder);
}

void ZMediaManager::unwatchMediaFile(const QString &path)
{
    m_watcher->removePath(path);
}

void ZMediaManager::checkDriveFiles(const QString &path)
{
    m_watcher->checkDrive(path);
}

void ZMediaManager::onUDiskStateChanged(const QString &drive, bool arrived)
{
    Q_UNUSED(arrived)
    m_watcher->slotDirectoryChanged(drive);
}

QString ZMediaManager::endModeIcon(int mode) const
{
    switch (mode) {
    case 0:
        return QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_zanting_nor.png");
    case 1:
        return QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_zuihou_nor.png");
    case 2:
        return QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_xiayige_nor.png");
    case 3:
        return QStringLiteral(":/prePlanInfo/Resources/prePlanInfo/btn_tiaozhuan_nor.png");
    default:
        return QString();
    }
}

void ZMediaManager::addDemoMedia()
{
    ZLanguageManager *languages = ZLanguageManager::instance();
    const QString own = languages->demoFolder();
    const QStringList folders = {own, QDir::cleanPath(own + QStringLiteral("/../../All/Demo"))};
    QStringList filters;
    for (int type : {1, 2, 4}) {
        for (const QString &extension : extensionsOfType(type))
            filters << QStringLiteral("*.") + extension;
    }
    QStringList paths;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo &entry : dir.entryInfoList(filters))
            paths << entry.absoluteFilePath();
    }
    ZMediaGroup *library = topGroup(MediaGroupType);
    if (!library)
        return;
    beginBatch();
    QStringList guids;
    for (int i = 0; i < paths.size(); ++i)
        guids << ZSafeObjectRegistry::createGuid();
    addFilesLocally(library->guid(), paths, guids);
    endBatch();
}

QVariant ZMediaManager::addFileByCommand(const QString &groupGuid, const QString &path, const QString &guid)
{
    QVariant result;
    emit addFilesRequested(groupGuid, {path}, {guid}, true, &result);
    return result;
}

QVariant ZMediaManager::addGroupByCommand(const QString &guid, const QString &name, int groupType,
                                          const QString &parentGuid, int position, bool unfold, bool visible)
{
    QVariant result;
    emit addGroupRequested(guid, name, groupType, parentGuid, position, unfold, visible, true, &result);
    return result;
}

QVariant ZMediaManager::addFilesLocally(const QString &groupGuid, const QStringList &paths, const QStringList &guids)
{
    QVariant result;
    emit addFilesRequested(groupGuid, paths, guids, false, &result);
    return result;
}

QVariant ZMediaManager::addGroupLocally(const QString &guid, const QString &name, int groupType,
                                        const QString &parentGuid, int position)
{
    QVariant result;
    emit addGroupRequested(guid, name, groupType, parentGuid, position, false, true, false, &result);
    return result;
}

QVariant ZMediaManager::addPrePlanGroupLocally(const QString &guid, const QString &name, ZMediaGroup *parent)
{
    QVariant result;
    emit addPrePlanGroupRequested(guid, name, parent, &result);
    return result;
}

void ZMediaManager::requestAlwaysOpen(const QString &guid, bool on)
{
    emit alwaysOpenRequested(guid, on);
}

namespace zmediamanageritems {
std::function<void(ZMediaManager *)> &madeHook()
{
    static std::function<void(ZMediaManager *)> hook;
    return hook;
}
} // namespace zmediamanageritems

void ZMediaManager::setMadeHook(const std::function<void(ZMediaManager *)> &hook)
{
    zmediamanageritems::madeHook() = hook;
}

void ZMediaManager::announceMade()
{
    if (const std::function<void(ZMediaManager *)> &hook = zmediamanageritems::madeHook())
        hook(this);
}

void ZMediaManager::onSettingsChanged(const QStringList &keys)
{
    if (!keys.contains(QStringLiteral("SwitchEffLen")))
        return;
    const int length = int(ZConfiger::instance()->getConfigInt64(QStringLiteral("SwitchEffLen")));
    ZMediaGroup *temporary = topGroup(TemporaryGroupType);
    if (!temporary)
        return;
    for (ZMediaNode *child : temporary->children()) {
        auto *preplan = dynamic_cast<IPrePlanMedia *>(child);
        if (!preplan || preplan->cloneSource())
            continue;
        if (auto *record = dynamic_cast<st_PreplanMediaStru *>(&preplan->asMediaItem()->info())) {
            record->inDuration = length;
            record->outDuration = length;
        }
    }
}

void ZMediaManager::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::SettingsChanged:
        onSettingsChanged(static_cast<ZAnyDataEvent *>(event)->value<QStringList>(QStringList()));
        break;
    case ZMsg::ProjectClosed:
        for (ZMediaItemBase *item : itemsOfTypes(MT_PrePlan)) {
            if (auto *preplan = dynamic_cast<IPrePlanMedia *>(item))
                preplan->rebuildPacks();
        }
        break;
    case ZMsg::PictureOptChanged:
        onPictureOptChanged(static_cast<ZDataEvent *>(event)->data);
        break;
    case ZMsg::RemoveItem: {
        const QString guid = static_cast<ZAnyDataEvent *>(event)->value<QString>(QString());
        auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
        if (item)
            removeItem(item);
        break;
    }
    default:
        break;
    }
    event->accept();
}
