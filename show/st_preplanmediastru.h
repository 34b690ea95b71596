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
    // Cut durations (ms) and the time-code settings of the pre-plan
    qint32 inDuration = 500;
    qint32 outDuration = 500;
    bool timeCodeSnd = false;
    qint64 timeCodeOffset = 0;
    bool timeCodeLoop = false;
    qint64 timeCodeLoopPeroid = 600000;
    // How programs opened from the pre-plan are invoked (E_PreplanInvokeType)
    qint32 invokeType = 0;
    // How the pre-plan was made ("createType")
    qint32 createType = 0;

    st_PreplanMediaStru();
    // The stored program pack at the index; a null pack when the pre-plan has no such record or pack.
    static ZDataPack storedProgramPack(const ZPrePlanMediaItem *preplan, int index);
    // A copy of a stored program pack for a new program of the pre-plan: "from" names the pre-plan;
    // the program, its layers and its files take their GUIDs from the map, keep the stored GUID
    // while it is free and get a new one otherwise, so that two programs never share a GUID.
    static ZDataPack programCopy(const ZDataPack &stored, const QString &preplanGuid,
                                 const QMap<QString, QString> &guidMap, const QString &programGuid = QString());
};
