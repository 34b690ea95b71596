#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "base/core/zglobal.h"

class ZDataPack;

// Records of the analogue clock media item.
struct ZV_EXPORT st_SimulateClockMediaStru
{
    // The look of the clock face.
    struct ZV_EXPORT _SimulateClockInfo
    {
        _SimulateClockInfo();
        _SimulateClockInfo(const _SimulateClockInfo &) = default;
        _SimulateClockInfo &operator=(const _SimulateClockInfo &) = default;
        virtual ~_SimulateClockInfo() = default;

        QFont font;
        QColor hourHandColor{255, 0, 0, 255};
        QColor minuteHandColor{0, 255, 0, 255};
        QColor secondHandColor{0, 0, 255, 255};
        QColor secondPointColor{Qt::green};
        QColor minutePointColor{Qt::red};
        QString fixedText;
        QColor backColor{0, 0, 0, 0};
        QColor fontColor{Qt::white};
        // Bits: 1 date, 2 weekday, 4 lunar date, 8 several lines.
        int state = 11;

        // Keys one by one; "state" as decimal text.
        virtual void pack(ZDataPack &pack) const;
        // Every key is read; a missing one gives 0, empty or opaque black.
        virtual void unpack(const ZDataPack &pack);
    };
};
