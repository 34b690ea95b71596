#include "cmdlotterygiveup.h"

#include "zcommandfactory.h"
#include "zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotteryGiveup> lotterygiveupRegistration(LotteryGiveup::TypeId);
}

LotteryGiveup::LotteryGiveup(ZMediaItemBase *item, const QString &person) : m_item(dynamic_cast<ZLotteryMediaItem *>(item)), m_value(person)
{
    writeObjectArg(0, item);
    writeArg(1, m_value);
    addObjectPrecondition(0, m_item);
}

LotteryGiveup::LotteryGiveup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_value);
    addObjectPrecondition(0, m_item);
}

void LotteryGiveup::redo()
{
    if (m_item)
        m_item->giveUp(m_value);
}

} // namespace Media
} // namespace CmdImpl
