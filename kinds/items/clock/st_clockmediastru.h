#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTime>

#include "model/media/st_mediainfostru.h"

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

    // The base keys, then the own keys in one ordered call.
    void pack(ZDataPack &pack) const override;
    // Every own key is read; a missing one gives false, 0, empty, opaque black or an invalid time.
    void unpack(const ZDataPack &pack) override;
};
