#include "kinds/items/weather/st_weathermediastru.h"

#include <QCoreApplication>

#include "base/core/zdatapack.h"
#include "model/media/zrecordvalues.h"

namespace {
QString weatherText(const char *text)
{
    return QCoreApplication::translate("st_WeatherMediaStru", text);
}
} // namespace

st_WeatherMediaStru::st_WeatherMediaStru()
    : _strPlace(weatherText("北京")), _preTemp(weatherText("温度：")), _preWind(weatherText("风力：")),
      _preWear(weatherText("穿衣指数：")), _prePM25(weatherText("PM2.5：")), _preHumidity(weatherText("湿度："))
{
}

void st_WeatherMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    ZDataPack::ValueMap look;
    ZRecordValues::appendLook(look, font, _color, _bkgColor, _iWidth, _iHeight, _bMultiLine);
    target.setValues(look);
    target.setValue(QStringLiteral("_bPlaceShow"), _bPlaceShow);
    target.setValue(QStringLiteral("_bTempShow"), _bTempShow);
    target.setValue(QStringLiteral("_bWindShow"), _bWindShow);
    target.setValue(QStringLiteral("_bWearShow"), _bWearShow);
    target.setValue(QStringLiteral("_bPM25Show"), _bPM25Show);
    target.setValue(QStringLiteral("_bHumidityShow"), _bHumidityShow);
    target.setValue(QStringLiteral("_strWeather"), _strWeather);
    target.setValue(QStringLiteral("_strPlace"), _strPlace);
    target.setValue(QStringLiteral("_strTemp"), _strTemp);
    target.setValue(QStringLiteral("_strWind"), _strWind);
    target.setValue(QStringLiteral("_strPM25"), _strPM25);
    target.setValue(QStringLiteral("_strHumidity"), _strHumidity);
    target.setValue(QStringLiteral("_strWear"), _strWear);
    target.setValue(QStringLiteral("_preTemp"), _preTemp);
    target.setValue(QStringLiteral("_preWind"), _preWind);
    target.setValue(QStringLiteral("_preWear"), _preWear);
    target.setValue(QStringLiteral("_prePM25"), _prePM25);
    target.setValue(QStringLiteral("_preHumidity"), _preHumidity);
}

void st_WeatherMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    const ZRecordValues in(source);
    const QFont kept = font;
    in.readLook(font, _color, _bkgColor, _iWidth, _iHeight, _bMultiLine);
    // A pack without a font (an older or a hand-made one) keeps the font the record had
    if (!source.value(QStringLiteral("font")).isValid())
        font = kept;
    _bPlaceShow = in.flag("_bPlaceShow");
    _bTempShow = in.flag("_bTempShow");
    _bWindShow = in.flag("_bWindShow");
    _bWearShow = in.flag("_bWearShow");
    _bPM25Show = in.flag("_bPM25Show");
    _bHumidityShow = in.flag("_bHumidityShow");
    _strWeather = in.text("_strWeather");
    _strPlace = in.text("_strPlace");
    _strTemp = in.text("_strTemp");
    _strWind = in.text("_strWind");
    _strPM25 = in.text("_strPM25");
    _strHumidity = in.text("_strHumidity");
    _strWear = in.text("_strWear");
    _preTemp = in.text("_preTemp");
    _preWind = in.text("_preWind");
    _preWear = in.text("_preWear");
    _prePM25 = in.text("_prePM25");
    _preHumidity = in.text("_preHumidity");
}
