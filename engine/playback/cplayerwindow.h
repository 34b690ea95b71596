#pragma once

#include "engine/core/reelboxtypes.h"

// The host window of the preview player, asked about over the X server connection.
class CPlayerWindow
{
public:
    // The window's outer size (with its border); false when there is no X server or no such window.
    static bool outerSize(HWND window, int *width, int *height);
};
