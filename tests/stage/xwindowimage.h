#pragma once

// Reading back what the X server shows in a window, for tests of windows the engine draws into.

#include <QImage>

namespace stagetest {

// The window's pixels as the server holds them (opaque RGB32); null when the window is not
// viewable or the server cannot be reached.
QImage xWindowImage(unsigned long window);

} // namespace stagetest
