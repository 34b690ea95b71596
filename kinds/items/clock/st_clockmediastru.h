#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTime>

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

// Settings of a digital clock media item.
struct ZV_EXPORT st_ClockMediaStru : public st_MediaInfoStru
{
    st_ClockMediaStru();

    bool _bDate = true;
    bool _bTime = true;
    bool _bLunarDate = true;
    bool _bWeek = false;
    bool _bHalfDay = false;
    bool _bMultiLine = false;
    QString _fmtOfDate;
    QString _fmtOfTime = QStringLiteral("hh:mm:ss");
    QString _prefixStr;
    QFont font;
    QColor _color;
    QColor _bkgColor;
    int _iWidth = 686;
    int _iHeight = 88;
    int _iDayDiff = 0;
    QTime _timeDiff{0, 0, 0};
    // True: the clock shows the current time minus the two offsets; false: plus them.
    bool _bAdvance = true;

    // The own keys, in their order after the base keys
    static constexpr auto fields()
    {
        using R = st_ClockMediaStru;
        using namespace ZRecordFields;
        return list(flag("_bDate", &R::_bDate), flag("_bTime", &R::_bTime), flag("_bLunarDate", &R::_bLunarDate),
                    flag("_bWeek", &R::_bWeek), flag("_bHalfDay", &R::_bHalfDay), text("_fmtOfDate", &R::_fmtOfDate),
                    text("_fmtOfTime", &R::_fmtOfTime), text("_prefixStr", &R::_prefixStr),
                    look(&R::font, &R::_color, &R::_bkgColor, &R::_iWidth, &R::_iHeight, &R::_bMultiLine),
                    integer("_iDayDiff", &R::_iDayDiff), time("_timeDiff", &R::_timeDiff),
                    flag("_bAdvance", &R::_bAdvance));
    }

    // The base keys, then the own keys
    void pack(ZDataPack &pack) const override;
    // Every own key is read; a missing one gives false, 0, empty, opaque black or an invalid time.
    void unpack(const ZDataPack &pack) override;
};
