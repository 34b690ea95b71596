#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QRunnable>
#include <atomic>
#include <functional>

#include "base/core/zglobal.h"
#include "base/core/iengineaccess.h"

class IZorvaneMedia;
class ZCoreMediaUser;

// The creator side of engine playback objects: makes objects for holders, keeps who holds each
// one, and lets the last holder's release delete it. Also the job that initialises the item once
// on the media manager's pool. Holder map and watchers are guarded by a non-recursive
// read-write lock; lock order: holder's holdings mutex, then this lock, then the manager's
// registry mutex.
class ZV_EXPORT ZCoreMediaCreator : public QObject, public QRunnable
{
    Q_OBJECT

public:
    using IdleHook = std::function<void(ZCoreMediaCreator *)>;
    using CoreHook = std::function<void(IZorvaneMedia *)>;

    explicit ZCoreMediaCreator(QObject *parent = nullptr);
    // Objects still held are closed and the holders told (see releaseAllCores).
    ~ZCoreMediaCreator() override;

    // Pool job: runs initMedia.
    void run() override;

    // Initialises the item; the base sets state 3 and answers true. Pool thread or caller's.
    virtual bool initMedia();
    // Delivers the events already posted to this object now.
    virtual void flushPostedEvents();
    // Records an extra holder of an object made here; null for a null holder or an unknown object.
    virtual IZorvaneMedia *attachUserToCore(ZCoreMediaUser *holder, IZorvaneMedia *core, int previewMode);
    // A new object for the holder, registered with the media manager; null when none was made.
    virtual IZorvaneMedia *createCoreFor(ZCoreMediaUser *holder, int previewMode);
    // One release; the last holder's unregisters the object and runs the release hook.
    virtual void releaseCoreFor(ZCoreMediaUser *holder, IZorvaneMedia *core);
    virtual void addWatcher(ZCoreMediaUser *holder);
    // The idle hook runs, outside the lock, when nothing is held or watched any more.
    virtual void removeWatcher(ZCoreMediaUser *holder);
    // A new engine object (for files also opened); null when none.
    virtual IZorvaneMedia *createCoreMedia(int previewMode) = 0;
    // Opens the source in the object: 0 success, negative failure.
    virtual long openCore(IZorvaneMedia *core) = 0;
    // Closes and removes the object in the engine; false when it is none of this kind.
    virtual bool deleteCoreMedia(IZorvaneMedia *core) = 0;
    // The item's own reaction to an engine play state of one of its objects. Main thread.
    virtual void onWatchedNotify(IZorvaneMedia *core, int *state) = 0;
    // Deletes every object at once; the holders forget them.
    virtual void releaseAllCores();
    virtual int initState() const { return m_initState.load(); }
    virtual int sourceState() const { return m_sourceState.load(); }
    // Copies, under the read lock.
    virtual QList<ZCoreMediaUser *> usersOfCore(IZorvaneMedia *core) const;
    // Every holder list in object order, a holder once per hold.
    virtual QList<ZCoreMediaUser *> allCoreUsers() const;
    virtual bool isHeldBy(ZCoreMediaUser *holder) const;
    virtual bool hasCore() const;
    virtual bool hasWatchers() const;
    virtual QList<ZCoreMediaUser *> watchers() const;
    // The first holder of the object (of any object for null) that the predicate accepts.
    virtual ZCoreMediaUser *findUser(IZorvaneMedia *core, const std::function<bool(ZCoreMediaUser *)> &accept) const;
    // Store, tell the watchers, emit; same value notifies again.
    virtual void setInitState(int state);
    // Store, tell the watchers and every holder, emit.
    virtual void setSourceState(int state);

    // Calls the function for every holder, in object order, under the read lock, until it answers
    // true; the function must not take this creator's lock. Any thread.
    void visitUsersLocked(const std::function<bool(ZCoreMediaUser *)> &visit) const;
    // Appends each holder once (the order of first hold) to the list.
    void allCoreUsers(QList<ZCoreMediaUser *> &users) const;
    // The objects in key order.
    QList<IZorvaneMedia *> cores() const;
    void setIdleHook(const IdleHook &hook) { m_idleHook = hook; }
    IdleHook idleHook() const { return m_idleHook; }
    // Handling of message 1616 for one object: the item, then each holder still holding it.
    void notifyCoreStatus(IZorvaneMedia *core, int state);

signals:
    void initStateChangedSignal();
    void sourceStateChangedSignal();

protected:
    // Messages 1616 and 1617 of the item's objects.
    void customEvent(QEvent *event) override;
    void setReleaseHook(const CoreHook &hook) { m_releaseHook = hook; }
    void setCreatedHook(const CoreHook &hook) { m_createdHook = hook; }
    // The first object, under the read lock; null when none.
    IZorvaneMedia *firstCore() const;
    // Appends the holder to the object's list (a new entry when needed), under the write lock.
    void recordHolder(IZorvaneMedia *core, ZCoreMediaUser *holder);
    void runCreatedHook(IZorvaneMedia *core) const;
    // The holder map without the keep-open holder filter of single-object items.
    bool hasAnyCore() const;

    mutable QReadWriteLock m_lock;

private:
    void handlePlaylistRecord(const IEngineAccess::PlaylistRecord *record);
    void runIdleHookIfIdle();

    QMap<IZorvaneMedia *, QList<ZCoreMediaUser *>> m_holders;
    QList<ZCoreMediaUser *> m_watchers;
    std::atomic<int> m_initState{3};
    std::atomic<int> m_sourceState{7};
    IdleHook m_idleHook;
    CoreHook m_releaseHook;
    CoreHook m_createdHook;
};
