#pragma once

#include <QLoggingCategory>
#include <QVariant>

#include "base/core/zcommandbase.h"

// What the program flows' source files share.
namespace zprogramflows {
Q_DECLARE_LOGGING_CATEGORY(restoreLog)
// Runs the command through the command manager; localOnly keeps it from the other hosts.
QVariant run(const ZCMD::ZCommandPtr &command, bool localOnly);
} // namespace zprogramflows
