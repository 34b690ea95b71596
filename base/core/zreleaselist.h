#pragma once

#include <functional>
#include <string>

#include "base/core/zglobal.h"

// Deleters of long-lived objects, run last registered first at shutdown. A singleton's deleter
// carries the singleton's type name.
ZV_EXPORT void registerReleaseCallback(const std::function<void()> &callback, const std::string &name = std::string());
// Removes and returns the last registered callback; an empty function when the list is empty.
ZV_EXPORT std::function<void()> takeLastReleaseCallback();
// Empties the list by running it from its last entry to its first.
ZV_EXPORT void runReleaseCallbacks();
// Runs the list from its last entry down to the first entry of that name, inclusive; nothing when
// no entry has the name. The rest stays for runReleaseCallbacks().
ZV_EXPORT void runReleaseCallbacksThrough(const std::string &name);
ZV_EXPORT int releaseCallbackCount();

// Gate for a thread that touches long-lived objects while the process may be shutting down (the
// exit watchdog). enterLongLivedObjects() takes the gate and answers whether the objects may be
// used: false while runReleaseCallbacks() runs or once process exit has begun. Releasing and exit
// wait while another thread holds the gate; leaveLongLivedObjects() gives it back.
ZV_EXPORT bool enterLongLivedObjects();
ZV_EXPORT void leaveLongLivedObjects();
// From the first call on, normal process exit closes the gate before static objects go.
ZV_EXPORT void closeLongLivedObjectsAtExit();

// The program's close goes on: a step of it ended (the exit watchdog spares a close that reports
// progress). Any thread; cheap.
ZV_EXPORT void reportCloseProgress();
// Milliseconds on the steady clock of the last report; 0 before the first.
ZV_EXPORT long long lastCloseProgressMs();
// The steady clock those reports are on, in milliseconds.
ZV_EXPORT long long closeProgressClockMs();

extern "C" ZV_EXPORT void ReleaseZorvane();
