#include "kinds/items/boxbody/cmdaddboxbody.h"

#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

void AddBoxBody::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZBoxBodyMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
