#include "kinds/items/cmdaddnumclock.h"

#include "base/core/zcommandfactory.h"
#include "kinds/items/znumclockmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddNumClock> addnumclockRegistration(AddNumClock::TypeId);
}

void AddNumClock::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZClockMediaItem::create(m_group, m_guid));
}

} // namespace Media
} // namespace CmdImpl
