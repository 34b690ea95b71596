#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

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

    // The own keys, in their order after the base keys: the look's six (a pack without a font, an
    // older or a hand-made one, keeps the record's font), the show flags, the values, the labels
    static constexpr auto fields()
    {
        using R = st_WeatherMediaStru;
        using namespace ZRecordFields;
        return list(kept(ZRecordFields::font("font", &R::font)), color("_color", &R::_color),
                    color("_bkgColor", &R::_bkgColor),
                    integer("_iWidth", &R::_iWidth), integer("_iHeight", &R::_iHeight),
                    flag("_bMultiLine", &R::_bMultiLine), flag("_bPlaceShow", &R::_bPlaceShow),
                    flag("_bTempShow", &R::_bTempShow), flag("_bWindShow", &R::_bWindShow),
                    flag("_bWearShow", &R::_bWearShow), flag("_bPM25Show", &R::_bPM25Show),
                    flag("_bHumidityShow", &R::_bHumidityShow), text("_strWeather", &R::_strWeather),
                    text("_strPlace", &R::_strPlace), text("_strTemp", &R::_strTemp), text("_strWind", &R::_strWind),
                    text("_strPM25", &R::_strPM25), text("_strHumidity", &R::_strHumidity),
                    text("_strWear", &R::_strWear), text("_preTemp", &R::_preTemp), text("_preWind", &R::_preWind),
                    text("_preWear", &R::_preWear), text("_prePM25", &R::_prePM25),
                    text("_preHumidity", &R::_preHumidity));
    }

    // The base keys, then the own keys
    void pack(ZDataPack &pack) const override;
    // Every own key is read; a missing one gives false, 0, empty or opaque black (a missing font
    // keeps the font).
    void unpack(const ZDataPack &pack) override;
};
