#include "kinds/items/boxbody/cmdboxbodysetting.h"


namespace CmdImpl {
namespace Media {

void BoxBodySetting::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
