#pragma once

#include <functional>

#include "base/core/zglobal.h"

class ZPrePlanMediaItem;

// Who follows the pre-plans in use: called when a shown pre-plan (create type 0, not in a hidden
// group) changes its use, with whether it is in use on the output and on the pre-edit stage. The
// remote control installs it at start-up (drivers/remote). Main thread.
using ZPrePlanUseObserver = std::function<void(ZPrePlanMediaItem *preplan, bool onOutput, bool onPreedit)>;
ZV_EXPORT void setPrePlanUseObserver(const ZPrePlanUseObserver &observer);
