#include "actions/commands/cmdblackscreenbegin.h"

#include "platform/zconfig/zconfiger.h"

namespace CmdImpl {
namespace GlobalCtrl {

BlackScreenBegin::BlackScreenBegin(bool black) : m_black(black)
{
    writeFields(*this);
}

BlackScreenBegin::BlackScreenBegin(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void BlackScreenBegin::redo()
{
    ZConfiger *config = ZConfiger::instance();
    if (m_black && config->getConfigBool(QStringLiteral("RT_BlackOutput")) != m_black)
        config->setConfigValue(QStringLiteral("RT_MuteQuitBlack"), config->getConfigBool(QStringLiteral("Mute")));
}

} // namespace GlobalCtrl
} // namespace CmdImpl
