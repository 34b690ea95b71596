#include "kinds/items/subtitle/cmdsubtitlesetting.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Media {

void SubtitleSetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
    zmsg::post<ZMsg::ItemRenamed>(m_item, m_item.get(), false);
}

} // namespace Media
} // namespace CmdImpl
