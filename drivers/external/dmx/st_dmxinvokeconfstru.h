#pragma once

#include <QtGlobal>

// The DMX binding of one action: channel 0-511 (-1 unbound); action 0 value, 1 trigger, 2 switch,
// -1 not set; mode 0 current, 1 real only, 2 pre-edit only; whether the page offers the mode; the
// full-scale value of a value action.
struct st_DmxInvokeConfStru
{
    qint32 chno = -1;
    qint32 action = -1;
    qint32 mode = 0;
    bool modeSelect = false;
    qint32 range = 100;

    bool operator==(const st_DmxInvokeConfStru &other) const
    {
        return chno == other.chno && action == other.action && mode == other.mode && modeSelect == other.modeSelect
            && range == other.range;
    }
    bool operator!=(const st_DmxInvokeConfStru &other) const { return !(*this == other); }
};
