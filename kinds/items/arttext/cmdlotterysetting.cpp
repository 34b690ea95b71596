#include "kinds/items/arttext/cmdlotterysetting.h"


namespace CmdImpl {
namespace Media {

void LotterySetting::redo()
{
    if (!m_item)
        return;
    m_item->applyData(m_settings);
}

} // namespace Media
} // namespace CmdImpl
