#include "kinds/items/arttext/cmdlotterychangeaward.h"


namespace CmdImpl {
namespace Media {

void LotteryChangeAward::redo()
{
    if (m_item)
        m_item->changeAward(m_value);
}

} // namespace Media
} // namespace CmdImpl
