#pragma once

#include <QChar>
#include <QString>

#include "zdatapack.h"
#include "zglobal.h"

// One entry of the background-music play list. A new entry has a new GUID, volume 0, no hot key,
// mode -1 and both run-time flags clear.
struct ZV_EXPORT AudioPlayItem__
{
    AudioPlayItem__();

    // Element "playlistItem" with the first seven fields; the run-time flags are not stored.
    void pack(ZDataPack pack) const;
    // Reads the seven fields; both run-time flags clear.
    void unpack(const ZDataPack &pack);
    bool operator==(const AudioPlayItem__ &other) const;
    bool operator!=(const AudioPlayItem__ &other) const { return !(*this == other); }

    QString guid;
    QString name;
    QString path;
    qint64 duration = 0;
    qint32 volume = 0;
    QChar shortCut;
    qint32 mode = -1;
    bool fileMissing = false;
    bool played = false;
};
