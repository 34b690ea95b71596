#include "actions/commands/cmdmousehiddenonoutscreen.h"

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace GlobalCtrl {

MouseHiddenOnOutScreen::MouseHiddenOnOutScreen(bool hidden) : m_hidden(hidden)
{
    writeFields(*this);
}

MouseHiddenOnOutScreen::MouseHiddenOnOutScreen(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void MouseHiddenOnOutScreen::redo()
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("MouseHiddenOnOutScreen"), m_hidden);
    zmsg::post<ZMsg::MouseHidingChanged>(nullptr);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
