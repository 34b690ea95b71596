#pragma once

#include "model/show/zprogramsinglefileitem.h"

// A placement of a playlist: counts as loaded at once, never seeks to 0 when it opens and, when
// the playlist follows the time of day, seeks to it instead.
class ZV_EXPORT ZPlayListFileItem : public ZProgramSingleFileItem
{
    Q_OBJECT

public:
    ZPlayListFileItem(const QString &guid, ZMediaItemBase *media);

    void refreshPlayState() override;
    void onCoreOpened() override;
    bool isLoaded() const override { return true; }
    void setPlayState(int state) override;
    qint64 playLength() const override;
    qint64 currentPosition() const override;
    void refreshLabel() override;

    bool isMatchSystemTime() const { return m_matchSystemTime; }
    // The index of the playlist entry holding the time; 0 when the media is no playlist.
    int entryAt(qint64 time) const;
    // The entry's start on the playlist time plus the offset; 0 when the media is no playlist.
    qint64 timeOfEntry(int index, qint64 offset) const;

private:
    int m_reserved = 0;
    bool m_matchSystemTime = false;
};
