#include "kinds/items/simclock/cmdaddsimclock.h"

#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

void AddSimClock::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZSimulateClockMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
