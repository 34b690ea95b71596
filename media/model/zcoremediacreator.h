#pragma once

#include <QList>
#include <functional>

#include "zglobal.h"

class IZorvaneFile;
class IZorvaneMedia;
class ZCoreMediaUser;
class ZMediaItemBase;

// The part of a media item that makes engine media objects and keeps their holders.
class ZV_EXPORT ZCoreMediaCreator
{
public:
    ZCoreMediaCreator() = default;
    ZCoreMediaCreator(const ZCoreMediaCreator &) = delete;
    ZCoreMediaCreator &operator=(const ZCoreMediaCreator &) = delete;
    virtual ~ZCoreMediaCreator();

    // The holders of one object, in the order they took it.
    QList<ZCoreMediaUser *> usersOfCore(IZorvaneMedia *core) const;
    // The holders of every object.
    virtual void allCoreUsers(QList<ZCoreMediaUser *> &users) const;
    // The first holder of that object (of any object when null) that the predicate accepts.
    virtual ZCoreMediaUser *findUser(IZorvaneMedia *core, const std::function<bool(ZCoreMediaUser *)> &accept) const;
    // Opens the media again on the object: 0 on success, negative on failure.
    virtual int openCore(IZorvaneMedia *core);
    void setInitState(int state);
    virtual int initState() const { return m_initState; }
    QList<IZorvaneMedia *> cores() const;

    // One of the objects reported a play state: every holder hears it.
    void notifyCoreStatus(IZorvaneMedia *core, int status);

protected:
    // A new engine object; null when none can be made.
    virtual IZorvaneMedia *makeCore(int previewMode);
    // Ends an object that its last holder gave back.
    virtual void destroyCore(IZorvaneMedia *core);
    // The engine object kept for all holders, for kinds that share one; null otherwise.
    virtual IZorvaneMedia *sharedCore() const { return nullptr; }
    virtual void initStateChanged(int state) { (void)state; }
    // Ends every object still held; the holders forget this media item. The media item calls it
    // from its destructor, while its own overrides still run.
    void dropAllCores(ZMediaItemBase *self);

private:
    friend class ZCoreMediaUser;
    struct Entry
    {
        IZorvaneMedia *core = nullptr;
        QList<ZCoreMediaUser *> users;
    };
    IZorvaneMedia *newCoreFor(ZCoreMediaUser *user, int previewMode);
    bool addUser(IZorvaneMedia *core, ZCoreMediaUser *user);
    void removeUser(IZorvaneMedia *core, ZCoreMediaUser *user);
    int indexOf(IZorvaneMedia *core) const;

    QList<Entry> m_entries;
    int m_initState = 0;
};
