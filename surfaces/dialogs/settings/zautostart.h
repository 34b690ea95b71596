#pragma once

#include <QString>

#include "base/core/zglobal.h"

// Starting the program with the desktop session: the entry "autostart/zorvane.desktop" in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config). Main thread.
class ZV_EXPORT ZAutoStart
{
public:
    // The entry's path.
    static QString entryPath();
    // Writes the entry starting program (an absolute path) when enabled, removes it otherwise;
    // false when the file could not be written or removed.
    static bool apply(bool enabled, const QString &program);
    // The Exec line's value for program, quoted as desktop entries want it.
    static QString execValue(const QString &program);
};
