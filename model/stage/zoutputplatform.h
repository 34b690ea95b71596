#pragma once

#include "base/core/zglobal.h"

// Before the application object exists: Qt's X11 windows get visuals from EGL, the same API the
// engine draws into them with (GLX visuals have no matching EGL configuration). An integration
// the user chose is kept.
ZV_EXPORT void prepareOutputWindowPlatform();
