#include "kinds/items/cmdsoframessetting.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<SOFramesSetting> soframessettingRegistration(SOFramesSetting::TypeId);
}

void SOFramesSetting::redo()
{
    if (!m_item)
        return;
    m_settings.path = m_item->path();
    m_item->applySettings(m_settings);
    m_item->initMedia();
}

} // namespace Media
} // namespace CmdImpl
