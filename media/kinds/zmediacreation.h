#pragma once

#include "zglobal.h"

class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Registers an item a command made with the media manager and, when announce is set, announces
// it with 1612. An item the manager refuses is taken out of its group and deleted. The registered
// item, or null (also for null). Main thread.
ZV_EXPORT ZMediaItemBase *registerMadeItem(ZMediaItemBase *item, bool announce = true);

} // namespace Media
} // namespace CmdImpl
