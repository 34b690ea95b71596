#pragma once

#include "base/core/zglobal.h"

// The one place where the library's areas are wired: each area's init registers its media kinds,
// commands, effect editors, request handlers and hooks into the registries and installs the
// interfaces it implements for the layers below. Called once, first thing in the application's
// start (CreateZorApp) and by the test programs; a second call does nothing. Main thread.
ZV_EXPORT void wireModules();

// The same for a caller that finds it by name (the test programs' shared main).
extern "C" ZV_EXPORT void ZvWireModules();
