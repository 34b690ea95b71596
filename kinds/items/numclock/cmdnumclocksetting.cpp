#include "kinds/items/numclock/cmdnumclocksetting.h"


namespace CmdImpl {
namespace Media {

void NumClockSetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
