#pragma once

#include "model/stage/st_monitorinfostru.h"

// The record of a screen bound to an output port of a Zeta device: the monitor record and the
// card and port it shows on.
struct ZV_EXPORT st_ZetaMonitorInfoStru : public st_MonitorInfoStru
{
    // The monitor record's keys, then "cardType", "cardID", "portID".
    void pack(ZDataPack pack) const override;
    // The monitor record's keys, then the three numbers (0 when missing).
    void unpack(const ZDataPack &pack) override;

    qint32 cardType = 0;
    qint32 cardID = 0;
    qint32 portID = 0;
};
