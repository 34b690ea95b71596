#include "kinds/items/arttext/cmdlotterypick.h"


namespace CmdImpl {
namespace Media {

void LotteryPick::redo()
{
    if (m_item)
        m_item->pick(m_value);
}

} // namespace Media
} // namespace CmdImpl
