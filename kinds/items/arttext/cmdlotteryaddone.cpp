#include "kinds/items/arttext/cmdlotteryaddone.h"

#include "kinds/items/arttext/zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

void LotteryAddOne::redo()
{
    if (m_item)
        m_item->addOne();
}

} // namespace Media
} // namespace CmdImpl
