#pragma once

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

// Settings of an image-sequence item: the folder is the record's path.
struct ZV_EXPORT st_SOFramesMediaStru : public st_MediaInfoStru
{
    int _iFps = 25;

    static constexpr auto fields()
    {
        using R = st_SOFramesMediaStru;
        using namespace ZRecordFields;
        return list(orNew(integer("_iFps", &R::_iFps)));
    }

    // The base keys, then "_iFps".
    void pack(ZDataPack &pack) const override;
    // A missing "_iFps" gives 25.
    void unpack(const ZDataPack &pack) override;
};
