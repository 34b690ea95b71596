#pragma once

#include "model/media/st_mediainfostru.h"

// Settings of an image-sequence item: the folder is the record's path.
struct ZV_EXPORT st_SOFramesMediaStru : public st_MediaInfoStru
{
    int _iFps = 25;

    // The base keys, then "_iFps".
    void pack(ZDataPack &pack) const override;
    // A missing "_iFps" gives 25.
    void unpack(const ZDataPack &pack) override;
};
