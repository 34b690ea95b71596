#include "base/core/zsafeobjectregistry.h"

#include <QDebug>
#include <QUuid>
#include <atomic>

#include "base/core/zsafeobject.h"

namespace zsafeobjectregistry {
const QLatin1String nullGuid("{nullptr_guid}");
constexpr int reservedObjects = 8192;
// Set when the static registry has been destroyed at exit; later callers get no registry.
std::atomic<bool> destroyed{false};
} // namespace zsafeobjectregistry

// The lock needs no recursion, whose bookkeeping (a table of the holding threads, under a mutex
// of its own) every item of a project open paid for on each look-up and registration
ZSafeObjectRegistry::ZSafeObjectRegistry()
{
    // A project's items come and go by the thousand: the tables keep room for them instead of
    // growing on every open and shrinking on every close
    objects.reserve(zsafeobjectregistry::reservedObjects);
    liveObjects.reserve(zsafeobjectregistry::reservedObjects);
    objects.insert(zsafeobjectregistry::nullGuid, nullptr);
}

ZSafeObjectRegistry::~ZSafeObjectRegistry()
{
    zsafeobjectregistry::destroyed = true;
}

ZSafeObjectRegistry *ZSafeObjectRegistry::instance()
{
    if (zsafeobjectregistry::destroyed)
        return nullptr;
    static ZSafeObjectRegistry registry;
    return &registry;
}

QString ZSafeObjectRegistry::createGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

void ZSafeObjectRegistry::insert(const QString &guid, ZSafeObject *object)
{
    if (!object || guid.isEmpty() || guid == zsafeobjectregistry::nullGuid)
        return;
    bool takenOver = false;
    {
        QWriteLocker locker(&lock);
        // One look-up: the slot is made empty when the text is new
        ZSafeObject *&holder = objects[guid];
        takenOver = holder && holder != object;
        holder = object;
        liveObjects.insert(object);
    }
    // The earlier holder stays alive but can no longer be found by this text (told outside the
    // lock: a message handler may look objects up)
    if (takenOver)
        qWarning("ZSafeObjectRegistry: GUID %s is taken over by another object", qPrintable(guid));
}

void ZSafeObjectRegistry::remove(const QString &guid)
{
    if (guid == zsafeobjectregistry::nullGuid)
        return;
    QWriteLocker locker(&lock);
    auto it = objects.find(guid);
    if (it == objects.end())
        return;
    liveObjects.remove(it.value());
    objects.erase(it);
}

void ZSafeObjectRegistry::release(const QString &guid, ZSafeObject *object)
{
    QWriteLocker locker(&lock);
    liveObjects.remove(object);
    if (guid.isEmpty() || guid == zsafeobjectregistry::nullGuid)
        return;
    auto it = objects.find(guid);
    if (it != objects.end() && it.value() == object)
        objects.erase(it);
}

ZSafeObject *ZSafeObjectRegistry::find(const QString &guid) const
{
    QReadLocker locker(&lock);
    return objects.value(guid, nullptr);
}

bool ZSafeObjectRegistry::contains(const QString &guid) const
{
    QReadLocker locker(&lock);
    return objects.contains(guid);
}

bool ZSafeObjectRegistry::isAlive(ZSafeObject *object) const
{
    if (!object)
        return false;
    QReadLocker locker(&lock);
    return liveObjects.contains(object);
}

int ZSafeObjectRegistry::count() const
{
    QReadLocker locker(&lock);
    return objects.size();
}
