#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

#include "base/core/zglobal.h"

// The application-wide shortcuts of pre-plans and main-KV keys, by name. The main window's
// shortcut manager offers no application-wide registration yet, so the names, keys and actions
// are kept here; activatePrePlanShortcut runs one as its key press would. Main thread.

// False, keeping the existing one, when the name is registered already.
ZV_EXPORT bool registerPrePlanShortcut(const QString &name, const QKeySequence &key, const std::function<void()> &action,
                                       bool autoRepeat);
ZV_EXPORT void unregisterPrePlanShortcut(const QString &name);
// Whether a pre-plan shortcut or another key of the application has the key (compared in
// portable text).
ZV_EXPORT bool isPrePlanKeyInUse(const QKeySequence &key);
// Runs the named shortcut's action; false for an unknown name.
ZV_EXPORT bool activatePrePlanShortcut(const QString &name);
// The key registered under the name; empty when none.
ZV_EXPORT QKeySequence prePlanShortcutKey(const QString &name);
// The name the key is registered under (a pre-plan's GUID, or a main-KV key); empty when none.
ZV_EXPORT QString prePlanShortcutHolder(const QKeySequence &key);
