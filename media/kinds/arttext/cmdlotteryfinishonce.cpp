#include "cmdlotteryfinishonce.h"

#include "zcommandfactory.h"
#include "zlotterymediaitem.h"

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
