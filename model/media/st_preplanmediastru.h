#pragma once

#include <QMap>

#include "model/media/st_mediainfostru.h"
#include "base/core/zdatapack.h"

class IPrePlanMedia;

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
    // Keyboard and main-KV shortcuts (-1: none), the kinds of the pre-plan, its clone source
    // ("{nullptr_guid}": none) and its use marks.
    QString shortcut;
    int kvshortcut = -1;
    int createType = 0;
    int dataType = 0;
    int invokeType = 0;
    QString cloneFrom = QStringLiteral("{nullptr_guid}");
    bool used = false;
    bool isusing = false;

    st_PreplanMediaStru();
    // The "PrePlan" attributes in their fixed order, then deep copies of the stored programs.
    void pack(ZDataPack &pack) const override;
    // The attributes (a missing one takes the pack default), then deep copies of the pack's
    // children appended to the stored programs.
    void unpack(const ZDataPack &pack) override;
    // The stored program pack at the index; a null pack when the pre-plan has no such record or pack.
    static ZDataPack storedProgramPack(const IPrePlanMedia *preplan, int index);
    // A copy of a stored program pack for a new program of the pre-plan: "from" names the pre-plan;
    // the program, its layers and its files take their GUIDs from the map, keep the stored GUID
    // while it is free and get a new one otherwise, so that two programs never share a GUID.
    static ZDataPack programCopy(const ZDataPack &stored, const QString &preplanGuid,
                                 const QMap<QString, QString> &guidMap, const QString &programGuid = QString());
};
