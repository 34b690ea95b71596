#pragma once

#include "model/media/st_mediainfostru.h"

// The record of a virtual medium: a screen that a program shows as a source.
struct ZV_EXPORT st_VirtualMediaStru : public st_MediaInfoStru
{
    QString screenID;

    // The media record's keys, then "screenID".
    void pack(ZDataPack &pack) const override;
    void unpack(const ZDataPack &pack) override;
};
