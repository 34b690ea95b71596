#pragma once

#include <functional>
#include <vector>

#include "base/core/zmenucommands.h"

class ZDynamicMenu;

// What a panel of the library gives its context menus: the rules of the entries, asked by the
// entry's id, and what each entry runs: the panel's own function for it. The rows of the add-media
// menu and of the media item menu are declared once here; the list view, the thumbnail pages, the
// library panel and the program list open them with their own rules and functions.
struct ZMediaMenuPanel
{
    using Run = std::function<void()>;
    // Empty: every entry shown. A hidden entry is left out of the menu.
    std::function<bool(int)> visible;
    // Empty: every entry enabled.
    std::function<bool(int)> enabled;
    // Empty: no entry is ticked.
    std::function<bool(int)> checked;

    // The entries' own functions; an entry whose function is empty is handed on by its id
    // (handOn: the item widgets hand the library's entries to the library that holds their view),
    // or does nothing without handOn.
    Run addLocalMedia, addSubtitle, addOffice, addCapture, addNetworkMedia, addNdiScreen, addSpout, addScreenShot,
        addPlaylist, addWebsite, addFrameSequence;
    Run importFolder, newFolder, insertFolder, newSubFolder, clearUsedMarks, togglePreplanGroupShow;
    // The colour keys: 0 red, 1 green, 2 yellow.
    std::function<void(int)> bindKey;
    Run updateMainKv, updateMainKvPicture, callMainKvPlay, callMainKvPause;
    Run settings, edit;
    // 0 call, 1 insert.
    std::function<void(int)> setProgramType;
    Run updateProgram, remove, rename, replace, splitIntoInputs, reload;
    Run duplicate, cut, copy, paste, toggleKeepOpen, properties, openFileLocation, toggleOptimise;
    Run updatePreplan, callPreplanPlay, callPreplanPause, toggleUsedMark;
    // The thumbnail size: 0 small, 1 medium, 2 large.
    std::function<void(int)> setSize;
    std::function<void(int)> handOn;
};

// One of the library's adding entries, shared by the title bar's media menu and the context menus.
struct ZMediaAddingEntry
{
    int id;
    const char *text;
    const char *key;
    const char *picture;
    // The panel's function the entry runs in a context menu.
    ZMediaMenuPanel::Run ZMediaMenuPanel::*run;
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
ZDynamicMenu *mediaItemMenuFrom(const std::vector<ZMenuEntry> &rows);
} // namespace zmediamenus
