#include "kinds/items/arttext/cmdlotteryfinishonce.h"

#include "base/core/zcommandfactory.h"
#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotteryFinishOnce> lotteryFinishOnceRegistration(LotteryFinishOnce::TypeId);
}

void LotteryFinishOnce::redo()
{
    if (m_item)
        m_item->finishOnce(m_value);
}

} // namespace Media
} // namespace CmdImpl
