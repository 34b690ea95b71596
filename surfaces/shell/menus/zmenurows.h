#pragma once

#include <QString>

class ZDynamicMenu;
struct ZMenuEntry;

// One row of a menu table: a separator when id is 0. A parent of -1 stands for the menu's root.
struct ZMenuRow
{
    int parent;
    int id;
    int isAction;
    const char *text;
    const char *shortcut;
    const char *icon;
    bool checkable;
};

// SaveAsMainKv "另存为主KV" or SaveAsPreplan "另存为播放预案", then UpdatePreplan "更新主KV" or "更新播放预案".
void saveAsPrePlanRows(bool mainKV, ZMenuRow rows[2]);
// One declared row with its own rules and picture; gate: a backup host offers only the rows marked
// for it. An entry its visible rule hides is left out.
bool addMenuEntry(ZDynamicMenu *menu, const ZMenuEntry &row, bool gate = false);
