#include "kinds/items/subtitle/cmdsubtitlesetting.h"

#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Media {

void SubtitleSetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
    ZMsgEngine::instance()->postDataFrom(m_item, ZMsg::ItemRenamed, m_item, false);
}

} // namespace Media
} // namespace CmdImpl
