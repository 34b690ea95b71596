#include "kinds/items/arttext/cmdlotterygiveup.h"


namespace CmdImpl {
namespace Media {

void LotteryGiveup::redo()
{
    if (m_item)
        m_item->giveUp(m_value);
}

} // namespace Media
} // namespace CmdImpl
