#pragma once

// Reading back what the X server shows in a window, for tests of windows the engine draws into.

#include <QImage>
#include <QRect>

namespace stagetest {

// The window's pixels as the server holds them (opaque RGB32); null when the window is not
// viewable or the server cannot be reached.
QImage xWindowImage(unsigned long window);

// Where the server shows the window: the number of its X screen and its rectangle in that
// screen's root coordinates; false when the window or the server cannot be reached.
bool xWindowPlace(unsigned long window, int *screen, QRect *rect);

} // namespace stagetest
