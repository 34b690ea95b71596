#pragma once

#include <QString>

#include "base/core/zglobal.h"

// The weather service's city keys by city name, from the resource
// ":/mediaitem/Resources/mediaItem/citykeys.txt" ("key":"name" entries separated by ",").
// Any thread.
class ZV_EXPORT ZCityKeyMap
{
public:
    // The key of the name (compared exactly; the first entry wins); empty for an unknown name or
    // without the table.
    static QString key(const QString &cityName);
    // The same lookup in the table text.
    static QString keyIn(const QString &table, const QString &cityName);
};
