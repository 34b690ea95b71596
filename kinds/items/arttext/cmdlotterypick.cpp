#include "kinds/items/arttext/cmdlotterypick.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotteryPick> lotterypickRegistration(LotteryPick::TypeId);
}

void LotteryPick::redo()
{
    if (m_item)
        m_item->pick(m_value);
}

} // namespace Media
} // namespace CmdImpl
