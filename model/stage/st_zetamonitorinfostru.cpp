#include "model/stage/st_zetamonitorinfostru.h"

void st_ZetaMonitorInfoStru::pack(ZDataPack pack) const
{
    st_MonitorInfoStru::pack(pack);
    pack.setValue("cardType", cardType);
    pack.setValue("cardID", cardID);
    pack.setValue("portID", portID);
}

void st_ZetaMonitorInfoStru::unpack(const ZDataPack &pack)
{
    st_MonitorInfoStru::unpack(pack);
    cardType = pack.value("cardType", 0).toInt();
    cardID = pack.value("cardID", 0).toInt();
    portID = pack.value("portID", 0).toInt();
}
