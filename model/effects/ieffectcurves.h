#pragma once

#include <QVector>

#include "base/core/zglobal.h"

// A file item's time effects as a render rectangle applies them at a program time; the time line's
// ZTimeEffect (surfaces/timeline/effects) implements it. Any thread.
class ZV_EXPORT IEffectCurves
{
public:
    virtual ~IEffectCurves() = default;

    // One value per line of the time-effect id at the program time (ms).
    virtual QVector<double> valuesAt(int id, qint64 time) const = 0;
};
