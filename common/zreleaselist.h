#pragma once

#include <functional>

#include "zglobal.h"

// Deleters of long-lived objects, run last registered first at shutdown.
ZV_EXPORT void registerReleaseCallback(const std::function<void()> &callback);
// Removes and returns the last registered callback; an empty function when the list is empty.
ZV_EXPORT std::function<void()> takeLastReleaseCallback();
// Empties the list by running it from its last entry to its first.
ZV_EXPORT void runReleaseCallbacks();
ZV_EXPORT int releaseCallbackCount();

extern "C" ZV_EXPORT void ReleaseZorvane();
