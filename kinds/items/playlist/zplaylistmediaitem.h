#pragma once

#include <QDeadlineTimer>

#include <QList>
#include <QStringList>

#include "model/media/iplaylistmedia.h"
#include "model/media/st_playlistparam.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zplayproperty.h"

class IZorvanePlaylist;
class ZMediaGroup;

// A playlist media item (0x400): other library items played one after the other as one source,
// each for a fixed time or its whole length a number of times, optionally following the time of
// day. One engine playlist per holder, holding every member's file with its play rule.
class ZV_EXPORT ZPlayListMediaItem : public ZMediaItemBase, public IPlayListMedia
{
    Q_OBJECT

public:
    using Entry = ZPlayListEntry;
    using PlayItem = st_PlayListParam::_PlayItemInfo;

    ZPlayListMediaItem(const QString &guid, const QString &name, QObject *parent = nullptr);
    explicit ZPlayListMediaItem(std::shared_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);
    ~ZPlayListMediaItem() override;
    ZMediaItemBase *asMediaItem() override { return this; }

    // The list under the GUID named after the record, with the record's entries and flag, added
    // last to the group (null: no parent) without notification. The caller registers it.
    static ZPlayListMediaItem *create(const QString &guid, const st_PlayListParam &record, ZMediaGroup *group);
    // The cover of the record's entries: the collage of their members' cached thumbnails, tried
    // up to 30 times 100 ms apart while some are not cached yet; null for a record without
    // members. Main thread (runs a local event loop while it waits).
    static QPixmap overviewOf(const st_PlayListParam &record);

    bool matchingSystemTime() const { return m_matchingSystemTime; }
    void setMatchingSystemTime(bool match) override { m_matchingSystemTime = match; }
    // Entry lengths in ms, in play order.
    QList<qint64> entryLengths() const { return m_lengths; }
    void setEntryLengths(const QList<qint64> &lengths) { m_lengths = lengths; }
    // The GUIDs of the items the entries play, in play order.
    QStringList entryGuids() const override { return m_entryGuids; }
    void setEntryGuids(const QStringList &guids) { m_entryGuids = guids; }
    // Appends a file: its entry, its length (the property's) and the GUID of the library item of
    // the path (empty when none). Main thread.
    void addPathEntry(const Entry &entry) override;
    QList<Entry> entries() const { return m_entries; }
    // Appends the entry of a member found by GUID (waiting at most 30 s for a member still
    // loading, user input held meanwhile): its play time joins the duration, the list takes the
    // first member size and watches the member. False (nothing added) without a member. Main thread.
    bool addEntry(const PlayItem &item);
    // addEntry for each, the 30 s shared by all the waits; false when the list was deleted during
    // a wait (then nothing more is touched).
    bool addEntries(const QList<PlayItem> &items);
    // The entries as their records, in play order.
    QList<PlayItem> playItems() const { return m_items; }
    // The list as the settings dialog and the commands carry it.
    st_PlayListParam param() const;
    // Rebuilds the list from the record: the members are given back, the name (announced), flag
    // and entries are the record's, the picture the project's under the GUID. Main thread.
    void updateFromParam(const st_PlayListParam &record) override;
    // Runs the settings command for the record on this host only.
    static void runSettingCommand(const QString &guid, const st_PlayListParam &record);
    // Entries of the old item play the new one; the playlist watches the new item instead; a
    // whole-length entry changes the duration by its plays of the difference. The engine
    // playlists replace the file; the showing program items hear of the new length.
    void replaceMember(ZMediaItemBase *oldItem, ZMediaItemBase *newItem);
    // The index of the first entry whose end (the entry lengths summed) reaches the time (ms);
    // the last entry after the end, -1 for an empty list.
    int entryAtTime(qint64 time) const;
    // The lengths of the first entries (as many as the list has), plus the offset.
    qint64 entryStartTime(int count, qint64 offset) const;
    // Whether some entry's member exists with a media type.
    bool hasValidEntry() const;

    // A new engine playlist holding, in one call, every existing member's file (an optimised
    // picture's copy when it exists) with the entry's play rule; null without an engine.
    IZorvaneMedia *createCoreMedia(int previewMode) override;
    long openCore(IZorvaneMedia *core) override;
    bool deleteCoreMedia(IZorvaneMedia *core) override;
    // "playlist": "name", "resourceid", "width", "height", "playtime", "matchingSystemTime", then
    // one "file" child per entry.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the list's own runs the settings command with its record.
    void updateFromPack(const ZDataPack &pack) override;

private:
    // addEntry within the deadline; gone is set when the list was deleted during the wait.
    bool addEntryUntil(const PlayItem &item, const QDeadlineTimer &until, bool &gone);

    bool m_matchingSystemTime = false;
    QList<qint64> m_lengths;
    QStringList m_entryGuids;
    QList<Entry> m_entries;
    QList<PlayItem> m_items;
};
