#include "kinds/items/soframes/cmdsoframessetting.h"


namespace CmdImpl {
namespace Media {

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
