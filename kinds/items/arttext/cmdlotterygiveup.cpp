#include "kinds/items/arttext/cmdlotterygiveup.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotteryGiveup> lotterygiveupRegistration(LotteryGiveup::TypeId);
}

void LotteryGiveup::redo()
{
    if (m_item)
        m_item->giveUp(m_value);
}

} // namespace Media
} // namespace CmdImpl
