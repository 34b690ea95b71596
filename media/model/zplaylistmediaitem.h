#pragma once

#include <QList>
#include <QStringList>

#include "zmediaitembase.h"
#include "zplayproperty.h"

class IZorvanePlaylist;

// One file of a playlist: its path, name and play settings.
struct ZPlayListEntry
{
    QString path;
    QString name;
    ZPlayProperty property;
};

// A playlist media item: entries played one after the other as one medium, optionally following
// the time of day. One engine playlist per holder.
class ZV_EXPORT ZPlayListMediaItem : public ZMediaItemBase
{
    Q_OBJECT

public:
    using Entry = ZPlayListEntry;

    ZPlayListMediaItem(const QString &guid, const QString &name, QObject *parent = nullptr);
    explicit ZPlayListMediaItem(std::shared_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);
    ~ZPlayListMediaItem() override;

    bool matchingSystemTime() const { return m_matchingSystemTime; }
    void setMatchingSystemTime(bool match) { m_matchingSystemTime = match; }
    // Entry lengths in ms, in play order.
    QList<qint64> entryLengths() const { return m_lengths; }
    void setEntryLengths(const QList<qint64> &lengths) { m_lengths = lengths; }
    // The GUIDs of the items the entries play, in play order.
    QStringList entryGuids() const { return m_entryGuids; }
    void setEntryGuids(const QStringList &guids) { m_entryGuids = guids; }
    // Appends a file: its entry, its length (the property's) and the GUID of the library item of
    // the path (empty when none). Main thread.
    void addEntry(const Entry &entry);
    QList<Entry> entries() const { return m_entries; }
    // Entries of the old item play the new one; the playlist watches the new item instead.
    void replaceMedia(ZMediaItemBase *oldItem, ZMediaItemBase *newItem);
    // The index of the entry holding the playlist time (ms); -1 outside the list.
    int entryAt(qint64 time) const;
    // The start of the entry (ms) on the playlist's time; -1 for an index outside the list.
    qint64 entryStartTime(int index) const;

    // A new engine playlist; null without an engine.
    IZorvaneMedia *createCoreMedia(int previewMode) override;
    long openCore(IZorvaneMedia *core) override;
    bool deleteCoreMedia(IZorvaneMedia *core) override;
    // The playlist's settings are read by its own reader.
    void updateFromPack(const ZDataPack &pack) override;

private:
    bool m_matchingSystemTime = false;
    QList<qint64> m_lengths;
    QStringList m_entryGuids;
    QList<Entry> m_entries;
};
