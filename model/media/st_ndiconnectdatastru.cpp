#include "model/media/st_ndiconnectdatastru.h"

#include "base/core/zdatapack.h"

void st_NDIConnectDataStru::pack(ZDataPack &pack) const
{
    ZRecordFields::pack(pack, *this);
}

void st_NDIConnectDataStru::unpack(const ZDataPack &pack)
{
    ZRecordFields::unpack(pack, *this);
}
