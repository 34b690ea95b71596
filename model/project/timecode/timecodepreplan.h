#pragma once

#include <QString>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// One entry of a time-code sequence: a pre-plan and the moment that calls it. A moment field at
// its unset value (255, or 65535 for the millisecond) makes the whole moment unset.
struct ZV_EXPORT TimeCodePreplan__
{
    // Node "PrePlan" with "resourceid" and "moment".
    virtual void kpack(ZDataPack pack) const;
    // Needs the node name "PrePlan"; the name is derived, the moment parsed.
    virtual void kunpack(const ZDataPack &pack);

    // "[group]name" of the pre-plan the GUID names in the library, else "未知预案名".
    static QString titleOf(const QString &guid);

    bool isMomentValid() const;
    // "hh:mm:ss:zzz", or "--:--:--:---" when unset.
    QString momentString() const;
    // Four ':'-separated numbers; a part that is no number leaves its field unset.
    void unmomentString(const QString &text);
    // ((hour × 60 + minute) × 60 + second) × 1000 + millisecond, unsigned 32-bit.
    quint32 momentKey() const;

    QString resourceId;
    QString name;
    quint8 hour = 255;
    quint8 minute = 255;
    quint8 second = 255;
    quint16 millisecond = 65535;
};
