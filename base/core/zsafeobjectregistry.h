#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

#include "base/core/zglobal.h"

class ZSafeObject;

// Process-wide table from GUID text to live safe object. "{nullptr_guid}" is always contained and
// maps to no object. Usable from any thread; its lock is never held while an object's lock is taken.
class ZV_EXPORT ZSafeObjectRegistry
{
public:
    // The registry, built on first use; null only while the process is exiting after its destruction.
    static ZSafeObjectRegistry *instance();

    // A new braced, lower-case GUID text of 38 characters.
    static QString createGuid();

    // Maps the text to the object. Empty texts, "{nullptr_guid}" and null objects are not registered.
    void insert(const QString &guid, ZSafeObject *object);
    // Drops the text and its object; nothing happens for an unknown text or "{nullptr_guid}".
    void remove(const QString &guid);

    // The object registered under the text; null when there is none.
    ZSafeObject *find(const QString &guid) const;
    bool contains(const QString &guid) const;
    // Whether the pointer belongs to a registered, live object; false for null and freed pointers.
    bool isAlive(ZSafeObject *object) const;
    // Number of registered texts, "{nullptr_guid}" included.
    int count() const;

private:
    friend class ZSafeObject;

    ZSafeObjectRegistry();
    ~ZSafeObjectRegistry();

    // Removal on behalf of the object itself: drops the text only while it still names that object
    // and always takes the object out of the live set.
    void release(const QString &guid, ZSafeObject *object);

    // Hashed: a project open registers and looks up thousands of texts that share long prefixes
    QHash<QString, ZSafeObject *> objects;
    QSet<ZSafeObject *> liveObjects;
    // Never taken twice by one thread: no method calls out while holding it
    mutable QReadWriteLock lock{QReadWriteLock::NonRecursive};
};
