#pragma once

#include <QReadWriteLock>
#include <QString>

#include "base/core/zglobal.h"

// Base of objects addressed by GUID. Users derive from QObject first and from ZSafeObject beside
// it, and take the object's own (recursive) lock while they read or change its state.
class ZV_EXPORT ZSafeObject : public QReadWriteLock
{
public:
    ZSafeObject();
    // Unregisters and waits until no other thread holds the object's lock.
    virtual ~ZSafeObject();

    // Registers the object under a new GUID, dropping the old one. Overrides call the base first.
    // The caller must not hold only a read lock on this object (the wait needs the write lock).
    virtual void setGuid(const QString &guid);

    QString guid() const;

    // Removes the object from the registry and waits until no other thread holds its lock.
    // Call it first when deleting the object; the GUID text stays.
    void unregister();

private:
    void waitForUsers();

    QString m_guid;
};
