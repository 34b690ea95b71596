#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <mutex>

class ZMediaGroup;
class ZMediaItemBase;

// The media manager's GUID -> item map: the one long-lived reference of every item. Any thread.
class ZMediaItemMap
{
public:
    // The place of a GUID in the map as the check that it is free found it, and the map's change
    // count then
    struct Place
    {
        QMap<QString, std::shared_ptr<ZMediaItemBase>>::const_iterator at;
        quint64 changes = 0;
        bool known = false;
    };

    // Null unless the item under the GUID carries that GUID as its resource id.
    ZMediaItemBase *find(const QString &guid) const;
    // Empty entries are skipped.
    ZMediaItemBase *findByPath(const QString &path) const;
    // Compared with forward slashes.
    bool containsPath(const QString &path) const;
    // In GUID order, without the direct children of the group left out.
    QList<ZMediaItemBase *> ofTypes(int typeMask, const ZMediaGroup *leftOut) const;
    std::shared_ptr<ZMediaItemBase> shared(const QString &guid) const;
    bool contains(const QString &guid) const;
    // In the map or a registered object's GUID.
    bool guidInUse(const QString &guid) const;
    // As guidInUse; a free GUID's place is kept in place.
    bool guidInUse(const QString &guid, Place &place) const;
    void insert(const std::shared_ptr<ZMediaItemBase> &item);
    // At the place when the map has not changed since it was found for that GUID.
    void insertAt(const std::shared_ptr<ZMediaItemBase> &item, const QString &placeGuid, const Place &place);
    void remove(const QString &guid);
    QList<std::shared_ptr<ZMediaItemBase>> values() const;
    // Empties the map, handing over what it held.
    QMap<QString, std::shared_ptr<ZMediaItemBase>> takeAll();
    int size() const;

private:
    // Standard mutexes rather than Qt's: ThreadSanitizer sees their locking
    mutable std::mutex m_mutex;
    QMap<QString, std::shared_ptr<ZMediaItemBase>> m_items;
    // Counts the changes of m_items: a place found in it stays good while unchanged
    quint64 m_changes = 0;
};

// The engine playback objects and the items that made them. Any thread.
class ZMediaCoreMap
{
public:
    std::shared_ptr<ZMediaItemBase> itemOf(const void *engineObject) const;
    // False when the object is registered already.
    bool insert(const void *engineObject, const std::shared_ptr<ZMediaItemBase> &item);
    std::shared_ptr<ZMediaItemBase> take(const void *engineObject);
    // In key order.
    QList<const void *> keys() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    QMap<const void *, std::shared_ptr<ZMediaItemBase>> m_cores;
};
