#include "cmdmodifycolorfulword.h"

#include "zcommandfactory.h"
#include "zmsgengine.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<ModifyColorfulWord> modifyColorfulWordRegistration(ModifyColorfulWord::TypeId);
}

void ModifyColorfulWord::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
    ZMsgEngine::instance()->postDataFrom(m_item, 1605, m_item, false);
}

} // namespace Media
} // namespace CmdImpl
