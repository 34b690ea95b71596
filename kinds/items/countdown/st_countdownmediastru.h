#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

#include "model/media/st_mediainfostru.h"

// Settings of a count-down (or count-up) clock media item.
struct ZV_EXPORT st_CountDownMediaStru : public st_MediaInfoStru
{
    st_CountDownMediaStru();

    // The item's name, carried into and out of the editor; not packed.
    QString name;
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

    // The base keys, then the own keys in one ordered call.
    void pack(ZDataPack &pack) const override;
    // Every own key is read; a missing one gives false, 0, empty, opaque black or an invalid date.
    void unpack(const ZDataPack &pack) override;
};
