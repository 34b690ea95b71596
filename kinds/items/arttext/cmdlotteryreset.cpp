#include "kinds/items/arttext/cmdlotteryreset.h"

#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

LotteryReset::LotteryReset(ZMediaItemBase *item) : m_item(dynamic_cast<ZLotteryMediaItem *>(item))
{
    writeObjectArg(0, item);
    addObjectPrecondition(0, m_item);
}

LotteryReset::LotteryReset(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(0, m_item);
}

void LotteryReset::redo()
{
    if (m_item)
        m_item->reset();
}

} // namespace Media
} // namespace CmdImpl
