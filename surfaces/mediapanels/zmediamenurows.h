#pragma once

#include <functional>
#include <map>
#include <vector>

#include "base/core/zmenucommands.h"

class ZDynamicMenu;

// What a panel of the library gives its context menus: for each entry it runs, one line with the
// panel's function and the entry's rules,
//   panel.offer(ZMenuId::RenameMedia, rename).shownWhen(oneChosen);
// The rows of the add-media menu and of the media item menu (text, key, picture, order) are
// declared once here; the list view, the thumbnail pages, the library panel and the program list
// open them with their offers. An entry a panel does not offer is left out of its menu.
class ZMediaMenuPanel
{
public:
    using Run = std::function<void()>;
    using Rule = std::function<bool()>;

    // Empty rules: shown, enabled, not ticked.
    struct Offer
    {
        // Empty: the id is handed on (handOn).
        Run run;
        Rule shown;
        Rule enabled;
        Rule ticked;

        Offer &shownWhen(Rule rule);
        Offer &enabledWhen(Rule rule);
        Offer &tickedWhen(Rule rule);
    };

    // The panel runs the entry of the id with run; without run the id is handed on. An id offered
    // twice, or one neither menu has a row of, is refused (ZMenuCommands::refusals).
    Offer &offer(int id, Run run = {});
    const Offer *offerOf(int id) const;
    std::vector<int> offeredIds() const;

    // Where the entries offered without a function go (the item widgets hand the library's
    // entries to the library holding their view); nothing happens without it.
    std::function<void(int)> handOn;

private:
    std::map<int, Offer> m_offers;
    // What a refused offer sets.
    Offer m_refused;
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
// The entry of a colour key (0 red, 1 green, 2 yellow) and of a thumbnail size (0 small, 1 medium,
// 2 large).
int keyEntry(int slot);
int sizeEntry(int size);
// The add-media menu ("MediaSourceLib") and the media item menu ("MediaItem") as rows.
std::vector<ZMenuEntry> addMediaRows(const ZMediaMenuPanel &panel);
std::vector<ZMenuEntry> mediaItemRows(const ZMediaMenuPanel &panel);
// The menus of those rows, their states taken when shown; the caller deletes them.
ZDynamicMenu *addMediaMenu(const ZMediaMenuPanel &panel);
ZDynamicMenu *mediaItemMenuFrom(const std::vector<ZMenuEntry> &rows);
// The key the row of the id shows ("" for none): the panels bind their entries' keys by it.
const char *keyOf(int id);
// Whether the row of the id is ticked now; false without one.
bool ticked(const std::vector<ZMenuEntry> &rows, int id);
} // namespace zmediamenus
