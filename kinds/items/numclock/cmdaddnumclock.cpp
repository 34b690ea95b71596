#include "kinds/items/numclock/cmdaddnumclock.h"

#include "kinds/items/numclock/znumclockmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

void AddNumClock::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZClockMediaItem::create(m_group, m_guid));
}

} // namespace Media
} // namespace CmdImpl
