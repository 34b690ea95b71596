#include "kinds/items/soframes/st_soframesmediastru.h"

#include "base/core/zdatapack.h"

void st_SOFramesMediaStru::pack(ZDataPack &pack) const
{
    st_MediaInfoStru::pack(pack);
    pack.setValue(QStringLiteral("_iFps"), _iFps);
}

void st_SOFramesMediaStru::unpack(const ZDataPack &pack)
{
    st_MediaInfoStru::unpack(pack);
    _iFps = pack.value(QStringLiteral("_iFps"), 25).toInt();
}
