#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "model/media/st_mediainfostru.h"

// Settings of a weather media item: the fetched values (_str...), their labels (_pre...) and
// which lines are shown (..Show).
struct ZV_EXPORT st_WeatherMediaStru : public st_MediaInfoStru
{
    st_WeatherMediaStru();

    QFont font;
    QColor _color;
    QColor _bkgColor;
    int _iWidth = 400;
    int _iHeight = 600;
    bool _bMultiLine = true;
    QString _strPlace;
    QString _strTemp;
    QString _strWind;
    QString _strWear;
    QString _strPM25;
    QString _strHumidity;
    QString _strWeather;
    QString _preTemp;
    QString _preWind;
    QString _preWear;
    QString _prePM25;
    QString _preHumidity;
    bool _bPlaceShow = true;
    bool _bTempShow = true;
    bool _bWindShow = true;
    bool _bWearShow = true;
    bool _bPM25Show = true;
    bool _bHumidityShow = true;
    // Milliseconds; not packed.
    qint64 _llDuration = 60000;

    // The base keys, then the own keys one by one.
    void pack(ZDataPack &pack) const override;
    // Every own key is read; a missing one gives false, 0, empty or opaque black (a missing font
    // keeps the font).
    void unpack(const ZDataPack &pack) override;
};
