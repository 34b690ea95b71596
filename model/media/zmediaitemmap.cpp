#include "model/media/zmediaitemmap.h"

#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediaitembase.h"

ZMediaItemBase *ZMediaItemMap::find(const QString &guid) const
{
    // Items are registered under their GUID, which is their record's resource id
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto found = m_items.constFind(guid);
    if (found == m_items.cend() || !found.value() || found.value()->info().resourceid != guid)
        return nullptr;
    return found.value().get();
}

ZMediaItemBase *ZMediaItemMap::findByPath(const QString &path) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (const auto &item : m_items) {
        if (item && item->path() == path)
            return item.get();
    }
    return nullptr;
}

bool ZMediaItemMap::containsPath(const QString &path) const
{
    QString wanted = path;
    wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    std::unique_lock<std::mutex> lock(m_mutex);
    for (const auto &item : m_items) {
        if (!item)
            continue;
        QString own = item->path();
        own.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (own == wanted)
            return true;
    }
    return false;
}

QList<ZMediaItemBase *> ZMediaItemMap::ofTypes(int typeMask, const ZMediaGroup *leftOut) const
{
    QList<ZMediaItemBase *> found;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (const auto &item : m_items) {
        if (item && (item->mediaType() & typeMask) && (!leftOut || item->parentNode() != leftOut))
            found.append(item.get());
    }
    return found;
}

std::shared_ptr<ZMediaItemBase> ZMediaItemMap::shared(const QString &guid) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_items.value(guid);
}

bool ZMediaItemMap::contains(const QString &guid) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_items.contains(guid);
}

bool ZMediaItemMap::guidInUse(const QString &guid) const
{
    return contains(guid) || (!guid.isEmpty() && ZSafeObjectRegistry::instance()->contains(guid));
}

bool ZMediaItemMap::guidInUse(const QString &guid, Place &place) const
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The first key not before the GUID: the GUID's own, or where it goes
        const auto at = m_items.lowerBound(guid);
        if (at != m_items.cend() && !(guid < at.key()))
            return true;
        place.at = at;
        place.changes = m_changes;
        place.known = true;
    }
    return !guid.isEmpty() && ZSafeObjectRegistry::instance()->contains(guid);
}

void ZMediaItemMap::insert(const std::shared_ptr<ZMediaItemBase> &item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_items.insert(item->guid(), item);
    ++m_changes;
}

void ZMediaItemMap::insertAt(const std::shared_ptr<ZMediaItemBase> &item, const QString &placeGuid,
                             const Place &place)
{
    const QString guid = item->guid();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (place.known && place.changes == m_changes && guid == placeGuid)
        m_items.insert(place.at, guid, item);
    else
        m_items.insert(guid, item);
    ++m_changes;
}

void ZMediaItemMap::remove(const QString &guid)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_items.remove(guid);
    ++m_changes;
}

QList<std::shared_ptr<ZMediaItemBase>> ZMediaItemMap::values() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_items.values();
}

QMap<QString, std::shared_ptr<ZMediaItemBase>> ZMediaItemMap::takeAll()
{
    QMap<QString, std::shared_ptr<ZMediaItemBase>> left;
    std::unique_lock<std::mutex> lock(m_mutex);
    left.swap(m_items);
    ++m_changes;
    return left;
}

int ZMediaItemMap::size() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_items.size();
}

std::shared_ptr<ZMediaItemBase> ZMediaCoreMap::itemOf(const void *engineObject) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cores.value(engineObject);
}

bool ZMediaCoreMap::insert(const void *engineObject, const std::shared_ptr<ZMediaItemBase> &item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_cores.contains(engineObject))
        return false;
    m_cores.insert(engineObject, item);
    return true;
}

std::shared_ptr<ZMediaItemBase> ZMediaCoreMap::take(const void *engineObject)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cores.take(engineObject);
}

QList<const void *> ZMediaCoreMap::keys() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cores.keys();
}

void ZMediaCoreMap::clear()
{
    // The references go after the lock is let go: an item's release may ask the map
    QMap<const void *, std::shared_ptr<ZMediaItemBase>> left;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        left.swap(m_cores);
    }
}
