#include "kinds/items/cmdaddboxbody.h"

#include "base/core/zcommandfactory.h"
#include "kinds/items/zboxbodymediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddBoxBody> addboxbodyRegistration(AddBoxBody::TypeId);
}

void AddBoxBody::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZBoxBodyMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
