#include "kinds/items/arttext/cmdaddcolorfulword.h"

#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

void AddColorfulWord::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZColofulWordMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
