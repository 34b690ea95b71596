#include "model/media/st_virtualmediastru.h"

#include "base/core/zdatapack.h"

void st_VirtualMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    target.setValue(QStringLiteral("screenID"), screenID);
}

void st_VirtualMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    screenID = source.value(QStringLiteral("screenID"), QString()).toString();
}
