#include "cmdaddnumclock.h"

#include "zcommandfactory.h"
#include "znumclockmediaitem.h"
#include "zsafeobjectregistry.h"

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
