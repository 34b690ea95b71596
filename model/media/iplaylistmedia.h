#pragma once

#include <QString>
#include <QStringList>

#include "base/core/zglobal.h"
#include "model/media/zplayproperty.h"

class ZMediaGroup;
class ZMediaItemBase;
struct st_PlayListParam;

// One file of a playlist: its path, name and play settings.
struct ZPlayListEntry
{
    QString path;
    QString name;
    ZPlayProperty property;
};

// What the library asks of a play list item; ZPlayListMediaItem (kinds/items) implements it and
// the library finds it with dynamic_cast. Main thread.
class ZV_EXPORT IPlayListMedia
{
public:
    virtual ~IPlayListMedia() = default;

    // The item as the library's item.
    virtual ZMediaItemBase *asMediaItem() = 0;
    // The GUIDs of the items the entries play, in play order.
    virtual QStringList entryGuids() const = 0;
    // Appends a file entry (its length the property's, the GUID the library item of the path).
    virtual void addPathEntry(const ZPlayListEntry &entry) = 0;
    // Rebuilds the list from the record.
    virtual void updateFromParam(const st_PlayListParam &record) = 0;
    // Whether the list follows the time of day.
    virtual void setMatchingSystemTime(bool match) = 0;
};

// How the library makes play list items: kinds/items implements it and installs it at
// start-up; until then every method makes nothing. Main thread.
class ZV_EXPORT IPlayListMaker
{
public:
    virtual ~IPlayListMaker() = default;

    // An empty list under the GUID and name, in no group and not registered; null here.
    virtual ZMediaItemBase *makePlayList(const QString &guid, const QString &name);
    // The list under the GUID with the record's entries and flag, added last to the group (null:
    // no parent) without notification, not registered; null here.
    virtual ZMediaItemBase *makePlayList(const QString &guid, const st_PlayListParam &record, ZMediaGroup *group);
};

// The installed maker; never null.
ZV_EXPORT IPlayListMaker *playListMaker();
// Takes the object over (null uninstalls).
ZV_EXPORT void installPlayListMaker(IPlayListMaker *maker);
