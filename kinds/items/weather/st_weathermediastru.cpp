#include "kinds/items/weather/st_weathermediastru.h"

#include <QCoreApplication>

#include "base/core/zdatapack.h"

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
    ZRecordFields::pack(target, *this);
}

void st_WeatherMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    ZRecordFields::unpack(source, *this);
}
