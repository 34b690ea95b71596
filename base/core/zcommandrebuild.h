#pragma once

#include <QVariant>

#include "base/core/zcommandbase.h"
#include "base/core/zglobal.h"

namespace ZCMD {

// Runs a command as it is rebuilt from its type id and argument pack through the factory, the way
// every host runs it (the command itself when its type has no class). Result: the command's;
// empty for null.
ZV_EXPORT QVariant executeRebuilt(const ZCommandPtr &built);
// The same, queued for the main thread.
ZV_EXPORT void postRebuilt(const ZCommandPtr &built);

} // namespace ZCMD
