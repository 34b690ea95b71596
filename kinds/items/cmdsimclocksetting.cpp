#include "kinds/items/cmdsimclocksetting.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<SimClockSetting> simclocksettingRegistration(SimClockSetting::TypeId);
}

void SimClockSetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
