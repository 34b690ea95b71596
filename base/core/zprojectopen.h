#pragma once

#include "base/core/zglobal.h"

namespace ZCMD {

// Whether a project is open, asked through the query the project manager installs when the library
// loads (setProjectOpenQuery); false while none is installed. Main thread.
ZV_EXPORT bool isProjectOpen();

} // namespace ZCMD
