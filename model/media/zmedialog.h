#pragma once

#include <QString>

#include "base/core/zglobal.h"

// A warning of the media model, on the console with its source's name and in the log's media
// module. Any thread.
ZV_EXPORT void logMediaWarning(const char *source, const QString &text);
