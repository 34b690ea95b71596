#pragma once

// How an entry stands in the rows a panel's menu is built of, as the menu shows it.

#include <vector>

#include "base/core/zmenucommands.h"
#include "surfaces/mediapanels/zmediamenurows.h"

namespace menurows {

// Without a row of the id: hidden, enabled, not ticked.
inline bool shownIn(const std::vector<ZMenuEntry> &rows, int id)
{
    const ZMenuEntry *row = ZMenuCommands::rowOf(rows, id);
    return row && (!row->visible || row->visible());
}

inline bool enabledIn(const std::vector<ZMenuEntry> &rows, int id)
{
    const ZMenuEntry *row = ZMenuCommands::rowOf(rows, id);
    return !row || !row->enabled || row->enabled();
}

inline bool tickedIn(const std::vector<ZMenuEntry> &rows, int id)
{
    return zmediamenus::ticked(rows, id);
}

} // namespace menurows
