#include "kinds/items/cmdnumclocksetting.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<NumClockSetting> numclocksettingRegistration(NumClockSetting::TypeId);
}

void NumClockSetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
