#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/core/zglobal.h"

// One menu entry as the area that runs it declares it: where it is shown (menu, parent), how it
// looks (text, key, picture), what a click or its key does (trigger) and its rules. A separator has
// id 0; a submenu has no trigger. Built with the named steps:
//   ZMenuEntry::action(ZMenuId::FileMenu, ZMenuId::NewProject, "新建工程", [] { ... }).shortcut("Ctrl+N")
struct ZV_EXPORT ZMenuEntry
{
    using Rule = std::function<bool()>;

    // The root id of the title-bar menu it is shown in; 0 for an entry run by id only.
    int menu = 0;
    // -1: the menu's top level; else the id of a submenu in the same menu.
    int parent = -1;
    int id = 0;
    bool submenu = false;
    // Translated in the context "ZMenuManager"; textOf, when set, gives the text as it is shown.
    const char *text = "";
    std::function<QString()> textOf;
    // Shown beside the text and bound application-wide from this row, unless another area's key
    // table binds it (keyElsewhere).
    const char *key = "";
    bool keyElsewhere = false;
    // The key of a context menu's row that its area binds for its whole window (keyElsewhere too).
    bool keyOfWindow = false;
    // A bare name is taken from the menu picture folder.
    const char *picture = "";
    bool checkable = false;
    // Offered on a backup host too (which offers only such entries).
    bool backupHost = false;
    std::function<void()> trigger;
    // No trigger of its own: a click or its key sends ZMsg::MenuCommand with the id to the areas
    // that run it themselves (each library, each canvas); a context menu's own trigger runs it there.
    bool sent = false;
    // Empty: always enabled; never checked; always shown (a hidden entry is left out of the menu).
    Rule enabled;
    Rule checked;
    Rule visible;

    static ZMenuEntry action(int menu, int id, const char *text, std::function<void()> trigger);
    // An entry its areas run from ZMsg::MenuCommand.
    static ZMenuEntry message(int menu, int id, const char *text);
    static ZMenuEntry submenuOf(int menu, int id, const char *text);
    static ZMenuEntry separator(int menu, int parent = -1);

    ZMenuEntry under(int parentId) const;
    ZMenuEntry shortcut(const char *keyText) const;
    // The key is shown; another area binds it.
    ZMenuEntry shortcutBoundElsewhere(const char *keyText) const;
    // The key is shown; the area binds it from the row for its whole window (keyOfWindow).
    ZMenuEntry shortcutOfWindow(const char *keyText) const;
    ZMenuEntry withPicture(const char *name) const;
    ZMenuEntry withCheck(Rule rule) const;
    ZMenuEntry enabledWhen(Rule rule) const;
    ZMenuEntry shownWhen(Rule rule) const;
    ZMenuEntry withText(std::function<QString()> text) const;
    ZMenuEntry onBackupHostToo() const;
};

// What a menu id runs, for the whole process: the trigger of the entry declared for the id, else
// ZMsg::MenuCommand goes out with the id (to the areas that keep their own dispatch). Each area
// declares its entries from its own init, below or beside the menus. Main thread only.
namespace ZMenuCommands {
// Declares the rows of an owner (null: the whole process). The rows of one call keep their order;
// with after set, they follow the entry of that id in its menu (the end when it never comes).
// Refused, with a warning, and left out: an id declared by a live row already, a key a live row
// binds already, an action with neither trigger nor message. False when a row was refused.
ZV_EXPORT bool declare(QObject *owner, const std::vector<ZMenuEntry> &rows, int after = 0);
// Every refusal of this process, one line each ("<reason> <id> <text>"): a check for tests.
ZV_EXPORT QStringList refusals();
// Warns of and notes a refusal of an area's own menu check.
ZV_EXPORT void refuse(const char *reason, int id, const QString &text);
// The live rows shown in the menu, in their order.
ZV_EXPORT std::vector<ZMenuEntry> rowsOf(int menu);
// Whether a live row declares the id with a trigger of its own.
ZV_EXPORT bool hasCommand(int id);
// The id's trigger; empty when none is declared.
ZV_EXPORT std::function<void()> handlerOf(int id);
// Runs the id's trigger, or posts ZMsg::MenuCommand with the id when it has none.
ZV_EXPORT void execCommand(int id);
// The first row of the id among a panel's own rows; null for none (and for id 0, a separator).
ZV_EXPORT const ZMenuEntry *rowOf(const std::vector<ZMenuEntry> &rows, int id);
// Runs the trigger of the row of the id among a panel's own rows; false when none has it.
ZV_EXPORT bool runRow(const std::vector<ZMenuEntry> &rows, int id);
// Sends ZMsg::MenuCommand with the id at once, to every area that dispatches it itself.
ZV_EXPORT void broadcast(int id);
// Binds a row's key to its trigger: false when the key is taken. Rows declared before the binder
// comes are bound when it is installed.
using KeyBinder = std::function<bool(const QString &key, QObject *owner, const std::function<void()> &trigger)>;
ZV_EXPORT void installKeyBinder(const KeyBinder &binder);
} // namespace ZMenuCommands
