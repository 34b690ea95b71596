#include "kinds/items/arttext/cmdlotterysetting.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotterySetting> lotterysettingRegistration(LotterySetting::TypeId);
}

void LotterySetting::redo()
{
    if (!m_item)
        return;
    m_item->applyData(m_settings);
}

} // namespace Media
} // namespace CmdImpl
