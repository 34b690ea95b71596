#pragma once

#include "base/core/zglobal.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// The group a new item of the kind goes into: the group itself when it takes the kind, else the
// media library (the program and pre-plan libraries hold no media and would not save it); null
// for null. Main thread.
ZV_EXPORT ZMediaGroup *groupTakingKind(ZMediaGroup *group, int mediaType);

// Registers an item a command made (moved into the media library first when its group does not
// take its kind) with the media manager and, when announce is set, announces
// it with 1612. An item the manager refuses is taken out of its group and deleted. The registered
// item, or null (also for null). Main thread.
ZV_EXPORT ZMediaItemBase *registerMadeItem(ZMediaItemBase *item, bool announce = true);

} // namespace Media
} // namespace CmdImpl
