#pragma once

#include <utility>

#include "base/core/zmessages.h"

class ZPrePlanMediaItem;
class ZStageItem;

namespace zvtest {

// A pre-plan switch as the pre-plan open announces it, delivered at once: its begin (naming no
// pre-plan and no stage) and its end. The switch detector holds other switches off between them.
inline void beginPreplanSwitch()
{
    zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::pair<ZPrePlanMediaItem *, ZStageItem *>(), false);
}

inline void endPreplanSwitch()
{
    zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false);
}

} // namespace zvtest
