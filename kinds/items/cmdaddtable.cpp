#include "kinds/items/cmdaddtable.h"

#include "kinds/items/ztablemediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

void AddTable::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZTableMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
