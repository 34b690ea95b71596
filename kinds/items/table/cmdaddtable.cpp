#include "kinds/items/table/cmdaddtable.h"

#include "kinds/items/table/ztablemediaitem.h"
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
