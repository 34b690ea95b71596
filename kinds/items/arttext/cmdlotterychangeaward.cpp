#include "kinds/items/arttext/cmdlotterychangeaward.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotteryChangeAward> lotterychangeawardRegistration(LotteryChangeAward::TypeId);
}

void LotteryChangeAward::redo()
{
    if (m_item)
        m_item->changeAward(m_value);
}

} // namespace Media
} // namespace CmdImpl
