#include "kinds/items/simclock/cmdsimclocksetting.h"


namespace CmdImpl {
namespace Media {

void SimClockSetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
