#include "kinds/items/arttext/cmdaddlottery.h"

#include "kinds/items/arttext/zlotterymediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

void AddLottery::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZLotteryMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
