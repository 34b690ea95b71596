#pragma once

#include <QString>

#include "base/core/zglobal.h"
#include "model/media/zrecordfields.h"

// An NDI source as the source list reports it.
struct ZV_EXPORT st_NDIConnectDataStru
{
    virtual ~st_NDIConnectDataStru() = default;

    QString _netName;
    QString _uiName;
    QString _IP;
    int _iWidth = 0;
    int _iHeight = 0;

    static constexpr auto fields()
    {
        using R = st_NDIConnectDataStru;
        using namespace ZRecordFields;
        return list(text("_netName", &R::_netName), text("_uiName", &R::_uiName), text("_IP", &R::_IP),
                    integer("_iWidth", &R::_iWidth), integer("_iHeight", &R::_iHeight));
    }

    // "_netName", "_uiName", "_IP", "_iWidth", "_iHeight".
    virtual void pack(ZDataPack &pack) const;
    // A missing key gives empty or 0.
    virtual void unpack(const ZDataPack &pack);
    // "NDI:" followed by the network name, "," and the address.
    QString sourceText() const { return QStringLiteral("NDI:%1,%2").arg(_netName, _IP); }
};
