#pragma once

#include <QString>

#include "base/core/zglobal.h"

// An information line of the device-control log module (2); any thread (lines from other threads
// are handed to the main thread in order).
ZV_EXPORT void zDevLog(const QString &text);
