#include "kinds/items/arttext/cmdlotteryreset.h"

#include "kinds/items/arttext/zlotterymediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

LotteryReset::LotteryReset(ZMediaItemBase *item) : m_item(itemRef<ZLotteryMediaItem>(item))
{
    writeFields(*this);
}

LotteryReset::LotteryReset(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void LotteryReset::redo()
{
    if (m_item)
        m_item->reset();
}

} // namespace Media
} // namespace CmdImpl
