#include "actions/commands/cmdsetmute.h"

#include "model/show/zaudiomixermanager.h"
#include "zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace GlobalCtrl {

SetMute::SetMute(bool mute) : m_mute(mute)
{
    writeFields(*this);
}

SetMute::SetMute(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetMute::redo()
{
    ZAudioMixerManager::instance()->applyMute(m_mute);
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("Mute"), m_mute);
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput")))
        config->setConfigValue(QStringLiteral("RT_MuteQuitBlack"), m_mute);
    zmsg::post<ZMsg::MuteChanged>(nullptr);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
