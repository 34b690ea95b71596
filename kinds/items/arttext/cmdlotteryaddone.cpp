#include "kinds/items/arttext/cmdlotteryaddone.h"

#include "base/core/zcommandfactory.h"
#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotteryAddOne> lotteryAddOneRegistration(LotteryAddOne::TypeId);
}

void LotteryAddOne::redo()
{
    if (m_item)
        m_item->addOne();
}

} // namespace Media
} // namespace CmdImpl
