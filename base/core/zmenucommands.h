#pragma once

#include <QObject>
#include <functional>

#include "base/core/zglobal.h"

// What a menu id runs, for the whole process: the main window's menus run the handler registered
// for an id, else ZMsg::MenuCommand goes out with the id. Code of every layer registers the handlers
// of its own ids here, below the menus. Main thread only.
namespace ZMenuCommands {
// Registers the handler of an id; the first registration wins (false for later ones and for an
// empty handler).
ZV_EXPORT bool registerCommand(int id, const std::function<void()> &handler);
// The same for a handler of an object: once the owner is gone, the id does nothing.
ZV_EXPORT bool registerCommand(int id, QObject *owner, const std::function<void()> &handler);
ZV_EXPORT bool hasCommand(int id);
// The id's handler; empty when none is registered.
ZV_EXPORT std::function<void()> handlerOf(int id);
// Runs the id's handler, or posts ZMsg::MenuCommand with the id when it has none.
ZV_EXPORT void execCommand(int id);
} // namespace ZMenuCommands
