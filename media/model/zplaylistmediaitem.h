#pragma once

#include <QList>

#include "zmediaitembase.h"

class IZorvanePlaylist;

// A playlist media item: entries played one after the other as one medium, optionally following
// the time of day.
class ZV_EXPORT ZPlayListMediaItem : public ZMediaItemBase
{
    Q_OBJECT

public:
    explicit ZPlayListMediaItem(std::unique_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);
    ~ZPlayListMediaItem() override;

    bool matchingSystemTime() const { return m_matchingSystemTime; }
    void setMatchingSystemTime(bool match) { m_matchingSystemTime = match; }
    // Entry lengths in ms, in play order.
    QList<qint64> entryLengths() const { return m_lengths; }
    void setEntryLengths(const QList<qint64> &lengths) { m_lengths = lengths; }
    // The index of the entry holding the playlist time (ms); -1 outside the list.
    int entryAt(qint64 time) const;
    // The start of the entry (ms) on the playlist's time; -1 for an index outside the list.
    qint64 entryStartTime(int index) const;

protected:
    IZorvaneMedia *makeCore(int previewMode) override;
    void destroyCore(IZorvaneMedia *core) override;

private:
    bool m_matchingSystemTime = false;
    QList<qint64> m_lengths;
    QList<IZorvanePlaylist *> m_playlists;
};
