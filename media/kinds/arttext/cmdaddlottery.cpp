#include "cmdaddlottery.h"

#include "zcommandfactory.h"
#include "zlotterymediaitem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddLottery> addLotteryRegistration(AddLottery::TypeId);
}

void AddLottery::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    finishCreation(ZLotteryMediaItem::create(m_guid, m_group));
}

} // namespace Media
} // namespace CmdImpl
