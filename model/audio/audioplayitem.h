#pragma once

#include <QChar>
#include <QString>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// One entry of the background-music play list. A new entry has a new GUID, volume 0, no hot key,
// mode -1 and both run-time flags clear.
struct ZV_EXPORT AudioPlayItem__
{
    AudioPlayItem__();

    virtual ~AudioPlayItem__() = default;
    // Element "playlistItem" with the first seven fields; the run-time flags are not stored.
    virtual void kpack(ZDataPack pack) const;
    // Reads the seven fields of a "playlistItem" (another element changes nothing); the volume is
    // clamped to 0-100, the hot key keeps its low byte, missing follows the file, played clear.
    virtual void kunpack(const ZDataPack &pack);
    bool operator==(const AudioPlayItem__ &other) const;
    bool operator!=(const AudioPlayItem__ &other) const { return !(*this == other); }

    QString guid;
    QString name;
    QString path;
    qint64 duration = 0;
    qint32 volume = 0;
    QChar shortCut;
    qint32 mode = -1;
    bool missing = false;
    bool played = false;
};
