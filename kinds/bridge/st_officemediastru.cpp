#include "kinds/bridge/st_officemediastru.h"

#include "base/core/zdatapack.h"

void st_OfficeMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    target.setValue(QStringLiteral("autoPlay"), autoPlay);
    target.setValue(QStringLiteral("timeInterval"), timeInterval);
    target.setValue(QStringLiteral("inverted"), inverted);
    target.setValue(QStringLiteral("forward"), forward);
}

void st_OfficeMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    autoPlay = source.value(QStringLiteral("autoPlay"), false).toBool();
    timeInterval = source.value(QStringLiteral("timeInterval"), 0).toInt();
    inverted = source.value(QStringLiteral("inverted"), false).toBool();
    forward = source.value(QStringLiteral("forward"), 0).toInt();
}
