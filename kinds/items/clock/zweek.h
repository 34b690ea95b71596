#pragma once

#include <QString>

#include "base/core/zglobal.h"

// Names of the days of the week, Monday first, each followed by a blank. Any thread.
class ZV_EXPORT ZWeek
{
public:
    // The name of a day (1 Monday to 7 Sunday, as QDate numbers them); empty text for any other.
    static QString name(int dayOfWeek);
};
