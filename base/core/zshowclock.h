#pragma once

#include <QDateTime>
#include <functional>

#include "base/core/zglobal.h"

// The wall clock of the show model and the clocks it shows; tests install their own. Any thread.
class ZV_EXPORT ZShowClock
{
public:
    static QDateTime now();
    // An empty source goes back to the system clock.
    static void setSource(const std::function<QDateTime()> &source);
};
