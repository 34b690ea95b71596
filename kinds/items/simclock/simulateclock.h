#pragma once

#include <QDateTime>
#include <QString>

#include "kinds/items/simclock/st_simulateclockmediastru.h"

class QPainter;

// The analogue clock face, shared by the clock item and its editor's preview. Any thread (one
// painter at a time).
namespace SimulateClock {

// The text below the centre for the look's state bits: the date "M/d" (1), then a line break and
// the weekday (2), then a line break and the lunar year and date (4, empty outside the lunar
// tables); without bit 8 every line break becomes a tab.
ZV_EXPORT QString dateText(const st_SimulateClockMediaStru::_SimulateClockInfo &look, const QDateTime &now);

// Draws the face of the moment into the largest centred square of the painter's viewport: the
// square in the back colour, 60 rim ticks, the hour numbers, the fixed text above the centre,
// the date text below it, the three hands and the black centre dot.
ZV_EXPORT void paintClock(QPainter &painter, const st_SimulateClockMediaStru::_SimulateClockInfo &look,
                          const QDateTime &now);

} // namespace SimulateClock
