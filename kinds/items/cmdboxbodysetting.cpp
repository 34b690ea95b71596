#include "kinds/items/cmdboxbodysetting.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<BoxBodySetting> boxbodysettingRegistration(BoxBodySetting::TypeId);
}

void BoxBodySetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
