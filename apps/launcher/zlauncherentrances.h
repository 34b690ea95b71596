#pragma once

#include <QString>

// Fills the tools library's entrance creators: one entrance per kind with an entrance place, in
// place order, each making its real item through the kind's add command. Replaces what the table
// held; the number of creators it held before.
// Main thread, before the media library builds its groups.
int ZvFillEntranceCreators();

// The picture an entrance of the media type shows in its tile's type label.
QString ZvEntranceIconPath(int type);
