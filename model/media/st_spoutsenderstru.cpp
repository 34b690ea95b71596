#include "model/media/st_spoutsenderstru.h"

#include "base/core/zdatapack.h"

void st_SpoutSenderStru::pack(ZDataPack &pack) const
{
    ZRecordFields::pack(pack, *this);
}

void st_SpoutSenderStru::unpack(const ZDataPack &pack)
{
    ZRecordFields::unpack(pack, *this);
}
