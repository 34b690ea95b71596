#include "kinds/items/cmdsubtitlesetting.h"

#include "base/core/zmsgengine.h"

namespace CmdImpl {
namespace Media {

void SubtitleSetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
    ZMsgEngine::instance()->postDataFrom(m_item, 1605, m_item, false);
}

} // namespace Media
} // namespace CmdImpl
