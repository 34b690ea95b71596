#pragma once

#include <QString>

namespace zvtest {
// Gives this test process its own XDG folders so no test touches the user's settings or another
// test's files, and picks the Qt platform (offscreen, or the shared Xvfb display).
void preparePrivateEnvironment();
// Root of this process's private folders.
QString privateRoot();
// Path of a program in the build's binary folder.
QString binaryPath(const QString &name);
} // namespace zvtest
