#include "cmdlotterychangeaward.h"

#include "zcommandfactory.h"
#include "zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotteryChangeAward> lotterychangeawardRegistration(LotteryChangeAward::TypeId);
}

LotteryChangeAward::LotteryChangeAward(ZMediaItemBase *item, const QString &award) : m_item(dynamic_cast<ZLotteryMediaItem *>(item)), m_value(award)
{
    writeObjectArg(0, item);
    writeArg(1, m_value);
    addObjectPrecondition(0, m_item);
}

LotteryChangeAward::LotteryChangeAward(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_value);
    addObjectPrecondition(0, m_item);
}

void LotteryChangeAward::redo()
{
    if (m_item)
        m_item->changeAward(m_value);
}

} // namespace Media
} // namespace CmdImpl
