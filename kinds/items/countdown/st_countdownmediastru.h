#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

// Settings of a count-down (or count-up) clock media item. The settings dialog carries the
// item's name in the base record's name.
struct ZV_EXPORT st_CountDownMediaStru : public st_MediaInfoStru
{
    st_CountDownMediaStru();

    qint64 _timingLength = 60;
    QString _prefixStr;
    QFont font;
    QColor _color;
    QColor _bkgColor;
    int _iWidth = 261;
    int _iHeight = 80;
    bool _bMultiLine = false;
    bool _bCountDown = true;
    QDateTime _strTargetDate;
    QDateTime _strBeginDate;
    int _modeIndex = 0;
    bool _bRelative = true;
    int _iNum = 60;
    int _iUnit = 0;
    int _endMode = 0;
    bool _bDayShow = false;
    bool _bHourShow = false;
    bool _bMinuteShow = false;
    bool _bSecShow = true;
    QString _dayStr;
    QString _hourStr;
    QString _minuStr;
    QString _secStr;

    // The own keys, in their order after the base keys
    static constexpr auto fields()
    {
        using R = st_CountDownMediaStru;
        using namespace ZRecordFields;
        return list(text("_prefixStr", &R::_prefixStr),
                    look(&R::font, &R::_color, &R::_bkgColor, &R::_iWidth, &R::_iHeight, &R::_bMultiLine),
                    flag("_bCountDown", &R::_bCountDown), dateTime("_strBeginDate", &R::_strBeginDate),
                    dateTime("_strTargetDate", &R::_strTargetDate), text("_dayStr", &R::_dayStr),
                    text("_hourStr", &R::_hourStr), text("_minuStr", &R::_minuStr), text("_secStr", &R::_secStr),
                    integer("_modeIndex", &R::_modeIndex), flag("_bRelative", &R::_bRelative),
                    flag("_bDayShow", &R::_bDayShow), flag("_bHourShow", &R::_bHourShow),
                    flag("_bMinuteShow", &R::_bMinuteShow), flag("_bSecShow", &R::_bSecShow),
                    integer("_iNum", &R::_iNum), integer("_iUnit", &R::_iUnit),
                    integer64("_timingLength", &R::_timingLength), integer("_endMode", &R::_endMode));
    }

    // The base keys, then the own keys
    void pack(ZDataPack &pack) const override;
    // Every own key is read; a missing one gives false, 0, empty, opaque black or an invalid date.
    void unpack(const ZDataPack &pack) override;
};
