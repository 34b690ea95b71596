#include "base/core/zsafeobject.h"

#include "base/core/zsafeobjectregistry.h"

ZSafeObject::ZSafeObject()
    : QReadWriteLock(QReadWriteLock::Recursive)
{
}

ZSafeObject::~ZSafeObject()
{
    unregister();
}

void ZSafeObject::setGuid(const QString &guid)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    // Only a GUID that is not empty was ever registered
    if (registry && !m_guid.isEmpty())
        registry->release(m_guid, this);
    // The registry lock is never held while the object's own lock is taken.
    lockForWrite();
    m_guid = guid;
    unlock();
    if (registry)
        registry->insert(guid, this);
}

QString ZSafeObject::guid() const
{
    return m_guid;
}

void ZSafeObject::unregister()
{
    if (ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance())
        registry->release(m_guid, this);
    waitForUsers();
}

void ZSafeObject::waitForUsers()
{
    // Taking the write lock waits for every other thread that still reads or writes the object.
    lockForWrite();
    unlock();
}
