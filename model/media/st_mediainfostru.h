#pragma once

#include <QString>

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class ZDataPack;

// The description of a media item; kinds with settings of their own extend it.
struct ZV_EXPORT st_MediaInfoStru
{
    QString resourceid;
    QString linkedGuid; // run-time link of the media model; not packed
    QString name;
    QString path;
    int type = 1;
    QString excp = QStringLiteral("Unkown Exception");
    int width = 1920;
    int height = 1080;
    PointRect region{};
    float aspect = 1.0f;
    QString formatText = QStringLiteral("Unknown"); // filled by probing; not packed
    qint64 size = 0;
    qint64 duration = 60000;
    bool bAlwaysOpen = false;
    int iVideoNum = 0;
    int iSoundChannelNum = 0;
    int interLacedMode = 2;
    bool bHdrToSdr = false;

    st_MediaInfoStru() = default;
    st_MediaInfoStru(const st_MediaInfoStru &) = default;
    st_MediaInfoStru(st_MediaInfoStru &&) = default;
    st_MediaInfoStru &operator=(const st_MediaInfoStru &) = default;
    st_MediaInfoStru &operator=(st_MediaInfoStru &&) = default;
    virtual ~st_MediaInfoStru() = default;

    // The 16 base keys in their fixed order.
    virtual void pack(ZDataPack &pack) const;
    // Every key the pack lacks keeps the new record's value; a missing "resourceid" gives a new GUID.
    virtual void unpack(const ZDataPack &pack);
};
