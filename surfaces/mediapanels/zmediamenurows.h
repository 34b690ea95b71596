#pragma once

#include <functional>
#include <vector>

#include "base/core/zmenucommands.h"

class ZDynamicMenu;

// What a panel of the library gives its context menus: the rules and the run of each entry, asked
// by the entry's id. The rows of the add-media menu and of the media item menu are declared once
// here; the list view, the thumbnail pages, the library panel and the program list open them with
// their own rules.
struct ZMediaMenuPanel
{
    // Empty: every entry shown. A hidden entry is left out of the menu.
    std::function<bool(int)> visible;
    // Empty: every entry enabled.
    std::function<bool(int)> enabled;
    // Empty: no entry is ticked.
    std::function<bool(int)> checked;
    std::function<void(int)> run;
};

// One of the library's adding entries, shared by the title bar's media menu and the context menus.
struct ZMediaAddingEntry
{
    int id;
    const char *text;
    const char *key;
    const char *picture;
};

namespace zmediamenus {
// The eleven adding entries, ZMenuId::AddLocalMedia ... AddFrameSequence, in their order.
const std::vector<ZMediaAddingEntry> &addingEntries();
// The add-media menu ("MediaSourceLib") and the media item menu ("MediaItem") as rows.
std::vector<ZMenuEntry> addMediaRows(const ZMediaMenuPanel &panel);
std::vector<ZMenuEntry> mediaItemRows(const ZMediaMenuPanel &panel);
// The menus of those rows, their states taken when shown; the caller deletes them.
ZDynamicMenu *addMediaMenu(const ZMediaMenuPanel &panel);
ZDynamicMenu *mediaItemMenu(const ZMediaMenuPanel &panel);
} // namespace zmediamenus
