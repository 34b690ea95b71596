#pragma once

#include <functional>
#include <vector>

#include "base/core/zglobal.h"

using ZStartupHook = std::function<void()>;

// Functions that the areas' inits register: the start-up hooks run at the end of the
// application's construction (after the translators), the exit hooks at the start of its
// destruction; both in registration order. The lists are never cleared.
ZV_EXPORT std::vector<ZStartupHook> &startupHooks();
ZV_EXPORT std::vector<ZStartupHook> &exitHooks();

// Return true.
ZV_EXPORT bool registerStartupHook(const ZStartupHook &hook);
ZV_EXPORT bool registerExitHook(const ZStartupHook &hook);

ZV_EXPORT void runStartupHooks();
ZV_EXPORT void runExitHooks();
