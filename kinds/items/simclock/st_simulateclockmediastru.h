#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "base/core/zglobal.h"
#include "model/media/zrecordfields.h"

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

        // The keys in their order; "state" as decimal text
        static constexpr auto fields()
        {
            using R = _SimulateClockInfo;
            using namespace ZRecordFields;
            return list(ZRecordFields::font("font", &R::font), color("hourHandColor", &R::hourHandColor),
                        color("minuteHandColor", &R::minuteHandColor), color("secondHandColor", &R::secondHandColor),
                        color("secondPointColor", &R::secondPointColor),
                        color("minutePointColor", &R::minutePointColor),
                        text("fixedText", &R::fixedText), color("backColor", &R::backColor),
                        color("fontColor", &R::fontColor), via<&R::stateText, &R::stateIn>("state", &R::state));
        }
        static QVariant stateText(const int &state);
        static int stateIn(const ZDataPack &pack, const QString &key);

        virtual void pack(ZDataPack &pack) const;
        // Every key is read; a missing one gives 0, empty or opaque black.
        virtual void unpack(const ZDataPack &pack);
    };
};
