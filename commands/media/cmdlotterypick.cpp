#include "cmdlotterypick.h"

#include "zcommandfactory.h"
#include "zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotteryPick> lotterypickRegistration(LotteryPick::TypeId);
}

LotteryPick::LotteryPick(ZMediaItemBase *item, bool start) : m_item(dynamic_cast<ZLotteryMediaItem *>(item)), m_value(start)
{
    writeObjectArg(0, item);
    writeArg(1, m_value);
    addObjectPrecondition(0, m_item);
}

LotteryPick::LotteryPick(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_value);
    addObjectPrecondition(0, m_item);
}

void LotteryPick::redo()
{
    if (m_item)
        m_item->pick(m_value);
}

} // namespace Media
} // namespace CmdImpl
