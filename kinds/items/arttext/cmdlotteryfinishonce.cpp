#include "kinds/items/arttext/cmdlotteryfinishonce.h"

#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

void LotteryFinishOnce::redo()
{
    if (m_item)
        m_item->finishOnce(m_value);
}

} // namespace Media
} // namespace CmdImpl
