#include "model/media/zcoremediacreator.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <tuple>

#include "engine/core/izorvanefile.h"
#include "base/core/zmessages.h"
#include "model/media/zcoremediauser.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/iengineaccess.h"
#include "base/core/zmessageids.h"

ZCoreMediaCreator::ZCoreMediaCreator(QObject *parent) : QObject(parent)
{
    setAutoDelete(false);
    m_releaseHook = [this](IZorvaneMedia *core) { deleteCoreMedia(core); };
    // The destructor ends the subscriptions: no destruction watch for each of a library's items
    if (ZMsgEngine *messages = ZMsgEngine::instance()) {
        messages->subscribeUntilRemoved(this, ZMsg::FileState);
        messages->subscribeUntilRemoved(this, ZMsg::PlaylistState);
    }
}

ZCoreMediaCreator::~ZCoreMediaCreator()
{
    if (ZMsgEngine *messages = ZMsgEngine::instance())
        messages->removeReceiver(this);
    // Holders and watchers must not keep naming a creator that is gone.
    QList<ZCoreMediaUser *> holders;
    QList<ZCoreMediaUser *> watching;
    {
        QWriteLocker lock(&m_lock);
        for (auto it = m_holders.cbegin(); it != m_holders.cend(); ++it)
            holders += it.value();
        watching = m_watchers;
        m_holders.clear();
        m_watchers.clear();
    }
    for (ZCoreMediaUser *holder : holders)
        holder->forgetCreator(this);
    for (ZCoreMediaUser *watcher : watching)
        watcher->forgetCreator(this);
}

void ZCoreMediaCreator::run()
{
    initMedia();
    if (ZMediaManager *manager = ZMediaManager::instance())
        manager->initFinished(this);
}

bool ZCoreMediaCreator::initMedia()
{
    setInitState(3);
    return true;
}

void ZCoreMediaCreator::flushPostedEvents()
{
    QCoreApplication::sendPostedEvents(this, 0);
}

IZorvaneMedia *ZCoreMediaCreator::attachUserToCore(ZCoreMediaUser *holder, IZorvaneMedia *core, int previewMode)
{
    if (!holder)
        return nullptr;
    if (core) {
        int32_t mode = 0;
        if (core->GetVideoPreviewMode(&mode) >= 0 && mode != 0 && mode != previewMode)
            core->SetVideoPreviewMode(tagVideoPreviewMode(previewMode));
    }
    QWriteLocker lock(&m_lock);
    auto it = m_holders.find(core);
    if (it == m_holders.end())
        return nullptr;
    it.value().append(holder);
    return core;
}

IZorvaneMedia *ZCoreMediaCreator::createCoreFor(ZCoreMediaUser *holder, int previewMode)
{
    if (!holder)
        return nullptr;
    IZorvaneMedia *core = createCoreMedia(previewMode);
    if (!core)
        return nullptr;
    if (ZMediaManager *manager = ZMediaManager::instance())
        manager->registerCore(core, this);
    QWriteLocker lock(&m_lock);
    m_holders[core].append(holder);
    if (m_createdHook)
        m_createdHook(core);
    return core;
}

void ZCoreMediaCreator::releaseCoreFor(ZCoreMediaUser *holder, IZorvaneMedia *core)
{
    if (!holder || !core)
        return;
    bool lastRelease = false;
    {
        QWriteLocker lock(&m_lock);
        auto it = m_holders.find(core);
        if (it != m_holders.end()) {
            it.value().removeOne(holder);
            if (it.value().isEmpty()) {
                m_holders.erase(it);
                if (ZMediaManager *manager = ZMediaManager::instance())
                    manager->unregisterCore(core);
                lastRelease = true;
            }
        }
    }
    if (lastRelease && m_releaseHook)
        m_releaseHook(core);
    runIdleHookIfIdle();
}

void ZCoreMediaCreator::addWatcher(ZCoreMediaUser *holder)
{
    if (!holder)
        return;
    QWriteLocker lock(&m_lock);
    if (!m_watchers.contains(holder))
        m_watchers.append(holder);
}

void ZCoreMediaCreator::removeWatcher(ZCoreMediaUser *holder)
{
    bool idle = false;
    {
        QWriteLocker lock(&m_lock);
        m_watchers.removeOne(holder);
        idle = m_idleHook && m_holders.isEmpty() && m_watchers.isEmpty();
    }
    // Run after the lock is let go, so the hook may use the creator.
    if (idle)
        m_idleHook(this);
}

void ZCoreMediaCreator::releaseAllCores()
{
    QMap<IZorvaneMedia *, QList<ZCoreMediaUser *>> taken;
    {
        QWriteLocker lock(&m_lock);
        taken.swap(m_holders);
    }
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        // The holders forget the object, so none releases a deleted object later.
        QList<ZCoreMediaUser *> told;
        for (ZCoreMediaUser *holder : it.value()) {
            if (told.contains(holder))
                continue;
            told.append(holder);
            holder->forgetCores(this, {it.key()});
        }
        if (ZMediaManager *manager = ZMediaManager::instance())
            manager->unregisterCore(it.key());
        deleteCoreMedia(it.key());
    }
}

QList<ZCoreMediaUser *> ZCoreMediaCreator::usersOfCore(IZorvaneMedia *core) const
{
    QReadLocker lock(&m_lock);
    return m_holders.value(core);
}

QList<ZCoreMediaUser *> ZCoreMediaCreator::allCoreUsers() const
{
    QReadLocker lock(&m_lock);
    QList<ZCoreMediaUser *> users;
    for (auto it = m_holders.cbegin(); it != m_holders.cend(); ++it)
        users += it.value();
    return users;
}

void ZCoreMediaCreator::allCoreUsers(QList<ZCoreMediaUser *> &users) const
{
    for (ZCoreMediaUser *user : allCoreUsers()) {
        if (!users.contains(user))
            users.append(user);
    }
}

bool ZCoreMediaCreator::isHeldBy(ZCoreMediaUser *holder) const
{
    QReadLocker lock(&m_lock);
    for (auto it = m_holders.cbegin(); it != m_holders.cend(); ++it) {
        if (it.value().contains(holder))
            return true;
    }
    return false;
}

bool ZCoreMediaCreator::hasCore() const
{
    return hasAnyCore();
}

bool ZCoreMediaCreator::hasAnyCore() const
{
    QReadLocker lock(&m_lock);
    return !m_holders.isEmpty();
}

bool ZCoreMediaCreator::hasWatchers() const
{
    QReadLocker lock(&m_lock);
    return !m_watchers.isEmpty();
}

QList<ZCoreMediaUser *> ZCoreMediaCreator::watchers() const
{
    QReadLocker lock(&m_lock);
    return m_watchers;
}

void ZCoreMediaCreator::visitUsersLocked(const std::function<bool(ZCoreMediaUser *)> &visit) const
{
    QReadLocker lock(&m_lock);
    for (const QList<ZCoreMediaUser *> &users : m_holders) {
        for (ZCoreMediaUser *user : users) {
            if (visit(user))
                return;
        }
    }
}

ZCoreMediaUser *ZCoreMediaCreator::findUser(IZorvaneMedia *core, const std::function<bool(ZCoreMediaUser *)> &accept) const
{
    const QList<ZCoreMediaUser *> users = core ? usersOfCore(core) : allCoreUsers();
    for (ZCoreMediaUser *user : users) {
        if (!accept || accept(user))
            return user;
    }
    return nullptr;
}

void ZCoreMediaCreator::setInitState(int state)
{
    m_initState.store(state);
    for (ZCoreMediaUser *watcher : watchers())
        watcher->onCreatorInitState(this, state);
    emit initStateChangedSignal();
}

void ZCoreMediaCreator::setSourceState(int state)
{
    m_sourceState.store(state);
    int stored = state;
    for (ZCoreMediaUser *watcher : watchers())
        watcher->onCreatorSourceState(this, &stored);
    for (ZCoreMediaUser *holder : allCoreUsers())
        holder->onCreatorSourceState(this, &stored);
    emit sourceStateChangedSignal();
}

QList<IZorvaneMedia *> ZCoreMediaCreator::cores() const
{
    QReadLocker lock(&m_lock);
    return m_holders.keys();
}

IZorvaneMedia *ZCoreMediaCreator::firstCore() const
{
    QReadLocker lock(&m_lock);
    return m_holders.isEmpty() ? nullptr : m_holders.firstKey();
}

void ZCoreMediaCreator::recordHolder(IZorvaneMedia *core, ZCoreMediaUser *holder)
{
    QWriteLocker lock(&m_lock);
    m_holders[core].append(holder);
}

void ZCoreMediaCreator::runCreatedHook(IZorvaneMedia *core) const
{
    if (m_createdHook)
        m_createdHook(core);
}

void ZCoreMediaCreator::runIdleHookIfIdle()
{
    bool idle = false;
    {
        QReadLocker lock(&m_lock);
        idle = m_idleHook && m_holders.isEmpty() && m_watchers.isEmpty();
    }
    if (idle)
        m_idleHook(this);
}

void ZCoreMediaCreator::notifyCoreStatus(IZorvaneMedia *core, int state)
{
    {
        QReadLocker lock(&m_lock);
        if (!m_holders.contains(core))
            return;
    }
    int reported = state;
    onWatchedNotify(core, &reported);
    const QList<ZCoreMediaUser *> holders = usersOfCore(core);
    for (ZCoreMediaUser *holder : holders) {
        // A holder may give the object back while an earlier one handles the report.
        if (!usersOfCore(core).contains(holder))
            continue;
        if (dynamic_cast<ZCoreMediaCreator *>(holder) == this)
            continue;
        reported = state;
        holder->onCreatorNotify(core, &reported);
    }
}

void ZCoreMediaCreator::handlePlaylistRecord(const IEngineAccess::PlaylistRecord *record)
{
    if (!record)
        return;
    auto *core = static_cast<IZorvaneMedia *>(record->playlist);
    {
        QReadLocker lock(&m_lock);
        if (!core || !m_holders.contains(core))
            return;
    }
    for (ZCoreMediaUser *holder : usersOfCore(core)) {
        if (!usersOfCore(core).contains(holder))
            continue;
        int kind = record->kind;
        holder->onCreatorNotify(core, &kind);
    }
    if (!ZMsgEngine::instance())
        return;
    if (record->kind == 8)
        zmsg::post<ZMsg::PlaylistPaused>(nullptr, core, true);
    else if (record->kind == 9 && record->fileIndex != -1)
        zmsg::post<ZMsg::PlaylistEntry>(nullptr, core, std::to_string(record->fileIndex), true);
    else if (record->kind == 11 && record->fileIndex == -1)
        zmsg::post<ZMsg::PlaylistEnded>(nullptr, core, true);
}

void ZCoreMediaCreator::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == ZMsg::FileState) {
        if (const auto report = zmsg::read<ZMsg::FileState>(event)) {
            if (IZorvaneFile *file = std::get<1>(*report))
                notifyCoreStatus(file, std::get<0>(*report));
        }
        return;
    }
    if (id == ZMsg::PlaylistState) {
        // The record travels by value: an event dropped with a dying receiver frees it.
        if (const auto record = zmsg::read<ZMsg::PlaylistState>(event))
            handlePlaylistRecord(&*record);
        return;
    }
    QObject::customEvent(event);
}
