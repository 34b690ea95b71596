#pragma once

#include <QDateTime>
#include <functional>

#include "zglobal.h"

// The wall clock of the show model; tests install their own. Main thread for setSource.
class ZV_EXPORT ZShowClock
{
public:
    static QDateTime now();
    // An empty source goes back to the system clock.
    static void setSource(const std::function<QDateTime()> &source);
};
