#include "kinds/items/soframes/st_soframesmediastru.h"

#include "base/core/zdatapack.h"

void st_SOFramesMediaStru::pack(ZDataPack &pack) const
{
    st_MediaInfoStru::pack(pack);
    ZRecordFields::pack(pack, *this);
}

void st_SOFramesMediaStru::unpack(const ZDataPack &pack)
{
    st_MediaInfoStru::unpack(pack);
    ZRecordFields::unpack(pack, *this);
}
