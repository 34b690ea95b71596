#pragma once

#include <QMap>

#include "st_mediainfostru.h"
#include "zdatapack.h"

class ZPrePlanMediaItem;

// The record of a pre-plan: its media description and the program packs it stores, the first for
// the main stages, the second for the second (Zeta) stages.
struct ZV_EXPORT st_PreplanMediaStru : public st_MediaInfoStru
{
    ZDataPack programs;
    // Cut-in and cut-out durations of the pre-plan's switch, ms.
    int inDuration = 0;
    int outDuration = 0;

    st_PreplanMediaStru();
    // The stored program pack at the index; a null pack when the pre-plan has no such record or pack.
    static ZDataPack storedProgramPack(const ZPrePlanMediaItem *preplan, int index);
    // A copy of a stored program pack for a new program of the pre-plan: "from" names the pre-plan;
    // the program, its layers and its files take their GUIDs from the map, keep the stored GUID
    // while it is free and get a new one otherwise, so that two programs never share a GUID.
    static ZDataPack programCopy(const ZDataPack &stored, const QString &preplanGuid,
                                 const QMap<QString, QString> &guidMap, const QString &programGuid = QString());
};
