#include "model/media/st_ndiconnectdatastru.h"

#include "base/core/zdatapack.h"

void st_NDIConnectDataStru::pack(ZDataPack &pack) const
{
    pack.setValue(QStringLiteral("_netName"), _netName);
    pack.setValue(QStringLiteral("_uiName"), _uiName);
    pack.setValue(QStringLiteral("_IP"), _IP);
    pack.setValue(QStringLiteral("_iWidth"), _iWidth);
    pack.setValue(QStringLiteral("_iHeight"), _iHeight);
}

void st_NDIConnectDataStru::unpack(const ZDataPack &pack)
{
    _netName = pack.value(QStringLiteral("_netName")).toString();
    _uiName = pack.value(QStringLiteral("_uiName")).toString();
    _IP = pack.value(QStringLiteral("_IP")).toString();
    _iWidth = pack.value(QStringLiteral("_iWidth")).toInt();
    _iHeight = pack.value(QStringLiteral("_iHeight")).toInt();
}
