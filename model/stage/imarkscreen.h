#pragma once

#include "base/core/zglobal.h"

class QRect;

// One identification panel as the marker drives it: the panel lives with the views, which install
// its maker at start-up; without a maker the marker shows no panel. Deleting it closes it. Main
// thread.
class IMarkScreen
{
public:
    virtual ~IMarkScreen() = default;

    // Loads the logo and the number's picture and keeps the number.
    virtual void setNumber(int number) = 0;
    virtual int number() const = 0;
    // Shows the detail form (filled) or the painted number.
    virtual void setDetailMode(bool on) = 0;
    virtual bool detailMode() const = 0;
    // Places the panel on the desktop and shows it.
    virtual void showAt(const QRect &geometry) = 0;
};

using MarkScreenMaker = IMarkScreen *(*)();
// Takes over the maker of the identification panels (a new panel, not shown, no parent).
ZV_EXPORT void installMarkScreenMaker(MarkScreenMaker maker);
