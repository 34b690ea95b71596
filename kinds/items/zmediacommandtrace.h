#pragma once

#include "base/core/zglobal.h"

namespace CmdImpl {
namespace Media {

// One debug line naming the command class and the step ("redo" or "undo") in the category
// "Zorvane", written only when that category's debug output is on. Any thread.
ZV_EXPORT void traceMediaCommand(const char *className, const char *step);

} // namespace Media
} // namespace CmdImpl
