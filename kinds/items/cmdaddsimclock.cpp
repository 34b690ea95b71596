#include "kinds/items/cmdaddsimclock.h"

#include "base/core/zcommandfactory.h"
#include "kinds/items/zsimulateclockmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddSimClock> addsimclockRegistration(AddSimClock::TypeId);
}

void AddSimClock::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZSimulateClockMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
