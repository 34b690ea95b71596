#pragma once

#include <QString>

#include "base/core/zglobal.h"

// A line of the multi-host network's log: formatted by the caller, written as an entry of kind 1
// through the log manager on the invoker's thread, stamped with the time of the call.
ZV_EXPORT void zNetLog(const QString &text);
